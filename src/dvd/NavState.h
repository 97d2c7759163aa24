#pragma once
// The navigator state saved into bookmark and resume files. The player treats the blob as
// opaque; only the navigator reads it back. Layout (little-endian, 36 bytes):
//   "KVDS" | u16 version | u8 domain | u8 0 | u16 title | u16 chapter | i64 time (90 kHz)
//   | i8 audio | i8 subpicture | u8 subpicture on | u8 angle | u64 disc id | u32 CRC-32 of the rest

#include "DvdTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kv::dvd {

struct NavState {
  Domain domain = Domain::Title;
  int title = 0;
  int chapter = 0;
  std::int64_t timeTicks = 0;
  int audio = -1;  // -1: the disc's own choice
  int subpicture = -1;
  bool subpictureOn = false;
  int angle = 1;
  std::uint64_t discId = 0;
  bool operator==(const NavState&) const = default;
};

std::vector<std::uint8_t> encodeNavState(const NavState& state);
// nullopt for anything that is not an intact blob of this format.
std::optional<NavState> decodeNavState(std::span<const std::uint8_t> blob);

}  // namespace kv::dvd
