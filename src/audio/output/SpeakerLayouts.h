#pragma once
// What each speaker mode asks of the decoder and the graph on Linux: the channel layout the
// DSP element takes (GStreamer's audioconvert mixes the decoder's output down or up to it) and
// the AC-3 decoder's own downmix (a52dec's "mode" and "lfe"), which is where the Dolby
// Surround modes get their matrix-encoded stereo. Platform-free.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::audio {

// Channel position bits in GStreamer's numbering (GstAudioChannelPosition).
namespace speaker {
inline constexpr std::uint64_t FrontLeft = 1ull << 0;
inline constexpr std::uint64_t FrontRight = 1ull << 1;
inline constexpr std::uint64_t FrontCenter = 1ull << 2;
inline constexpr std::uint64_t Lfe = 1ull << 3;
inline constexpr std::uint64_t RearLeft = 1ull << 4;
inline constexpr std::uint64_t RearRight = 1ull << 5;
inline constexpr std::uint64_t RearCenter = 1ull << 8;
}  // namespace speaker

// a52dec's "mode" values (GstA52DecMode).
enum class A52Mode : int { Stereo = 2, TwoFrontTwoRear = 6, ThreeFrontTwoRear = 7, Dolby = 10 };

struct SpeakerLayout {
  std::string_view name;  // "2.0", "5.1" ...
  int channels;
  std::uint64_t mask;  // channel positions
  A52Mode a52Mode;
  bool a52Lfe;
};

// The layout of speaker mode 0..9; none for other values (nothing is changed then).
std::optional<SpeakerLayout> speakerLayout(int mode);

}  // namespace kv::audio
