#include "audio/output/SpeakerLayouts.h"

#include <array>
#include <bit>

namespace kv::audio {

namespace {

using namespace speaker;
constexpr std::uint64_t kStereo = FrontLeft | FrontRight;
constexpr std::uint64_t kQuad = kStereo | RearLeft | RearRight;
constexpr std::uint64_t kFivePointOne = kQuad | FrontCenter | Lfe;

// Speaker counts name the full-range speakers and the subwoofer the LFE channel, except that
// "6 speakers" is the common 5.1 set of six (front pair, centre, rear pair and subwoofer), and
// "6 speakers + subwoofer" adds the rear centre (6.1). The surround encodings downmix to
// stereo: Pro Logic I and II through the AC-3 decoder's Dolby Surround matrix.
// clang-format off
constexpr std::array<SpeakerLayout, 10> kLayouts = {{
  {"2.0", 2, kStereo,                 A52Mode::Stereo,            false},  // 2 speakers
  {"2.1", 3, kStereo | Lfe,           A52Mode::Stereo,            true},   // 2 + subwoofer
  {"4.0", 4, kQuad,                   A52Mode::TwoFrontTwoRear,   false},  // 4 speakers
  {"4.1", 5, kQuad | Lfe,             A52Mode::TwoFrontTwoRear,   true},   // 4 + subwoofer
  {"5.1", 6, kFivePointOne,           A52Mode::ThreeFrontTwoRear, true},   // 6 speakers
  {"6.1", 7, kFivePointOne | RearCenter, A52Mode::ThreeFrontTwoRear, true}, // 6 + subwoofer
  {"2.0", 2, kStereo,                 A52Mode::Dolby,             false},  // Pro Logic
  {"2.0", 2, kStereo,                 A52Mode::Dolby,             false},  // Pro Logic II
  {"2.0", 2, kStereo,                 A52Mode::Stereo,            false},  // SRS TruSurround XT
  {"2.0", 2, kStereo,                 A52Mode::Stereo,            false},  // stored mode 9
}};
// clang-format on

constexpr bool channelsMatchMasks() {
  for (const SpeakerLayout& l : kLayouts)
    if (std::popcount(l.mask) != l.channels) return false;
  return true;
}
static_assert(channelsMatchMasks());

}  // namespace

std::optional<SpeakerLayout> speakerLayout(int mode) {
  if (mode < 0 || mode >= int(kLayouts.size())) return std::nullopt;
  return kLayouts[std::size_t(mode)];
}

}  // namespace kv::audio
