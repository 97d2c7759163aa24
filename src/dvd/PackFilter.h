#pragma once
// Stream selection on the 2048-byte packs of a DVD program stream, before the demuxer sees
// them. The chosen audio and subpicture streams are renumbered to physical stream 0 and every
// other audio or subpicture packet becomes a padding packet, so the demuxer always exposes the
// same pads and the decoders never see a stream the user did not pick. The choice is ours, not
// the disc's, which keeps it across cells, chapters and titles.

#include <cstdint>
#include <span>

namespace kv::dvd {

inline constexpr std::size_t kPackSize = 2048;

struct StreamChoice {
  int audioPhysical = -1;       // -1: no audio passes
  int subpicturePhysical = -1;  // -1: no subpicture passes
};

struct PackSummary {
  bool valid = false;  // a pack header was found
  int video = 0;       // PES packets kept, by kind
  int audio = 0;
  int subpicture = 0;
  int dropped = 0;  // audio/subpicture packets turned into padding
};

// Rewrites the pack in place. A pack that is not an MPEG program stream pack is left unchanged
// and reported invalid; a truncated PES packet ends the walk without touching bytes past it.
PackSummary filterPack(std::span<std::uint8_t> pack, const StreamChoice& choice);

}  // namespace kv::dvd
