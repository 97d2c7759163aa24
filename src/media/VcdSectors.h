#pragma once
// Where a Video CD track's MPEG data lies in its Mode 2 sectors. A track of a Video CD or Super
// Video CD is Mode 2 form 2: each 2336-byte sector (as libcdio reads it, after the sync and
// header) holds an 8-byte subheader, 2324 bytes of user data (one MPEG pack) and 4 bytes of
// error detection. The stream a demultiplexer reads is the user data of the track's sectors, one
// after the other; these turn its byte offsets into sectors and back.

#include <cstdint>

namespace kv::media {

inline constexpr int kMode2SectorBytes = 2336;
inline constexpr int kMode2SubheaderBytes = 8;
inline constexpr int kForm2PayloadBytes = 2324;

// The sector of a track (0 = its first) that holds stream byte `offset`, and where in the
// sector's payload that byte is.
struct SectorSpot {
  std::int64_t sector;
  int within;
};
constexpr SectorSpot sectorSpotOf(std::uint64_t offset) {
  return {std::int64_t(offset / kForm2PayloadBytes), int(offset % kForm2PayloadBytes)};
}

// The length of the stream a track of `sectors` sectors holds.
constexpr std::uint64_t streamBytesOf(std::int64_t sectors) {
  return sectors > 0 ? std::uint64_t(sectors) * kForm2PayloadBytes : 0;
}

}  // namespace kv::media
