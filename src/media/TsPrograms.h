#pragma once
// The programs of an MPEG transport stream, from its first program association and program map
// tables: which program carries video. A demultiplexer left to itself plays the first program
// of the association table, which in a stream of several may hold only audio (a radio service
// before the television one); the player wants the first with a picture.

#include <cstdint>
#include <optional>
#include <span>

namespace kv::media {

// How far into a file the tables are looked for.
inline constexpr std::size_t kTsProbeBytes = 4 * 1024 * 1024;

// The number of the first program (in the association table's order) whose map lists a video
// stream, read from the start of a transport stream of 188-byte packets (or 192-byte ones with
// a time code in front). None when the data is no transport stream, its tables are not complete
// in `data`, or no program has video.
std::optional<int> firstVideoProgram(std::span<const std::uint8_t> data);

}  // namespace kv::media
