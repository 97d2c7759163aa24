// The first program with a picture of a transport stream, from tables built byte by byte.
#include "media/TsPrograms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kv::media {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One packet carrying a whole section from its start (pointer field 0), stuffed with 0xFF.
Bytes packet(int pid, const Bytes& section, int size = 188) {
  Bytes p(std::size_t(size - 188), 0x00);  // a 192-byte packet's time code
  const Bytes head{0x47, std::uint8_t(0x40 | (pid >> 8)), std::uint8_t(pid & 0xFF), 0x10, 0x00};
  p.insert(p.end(), head.begin(), head.end());
  p.insert(p.end(), section.begin(), section.end());
  p.resize(std::size_t(size), 0xFF);
  return p;
}

// A section of `table` with the five bytes after the length and `body`, length and a (dummy)
// CRC filled in.
Bytes section(std::uint8_t table, int id, const Bytes& body) {
  const int length = 5 + int(body.size()) + 4;
  Bytes s{table,
          std::uint8_t(0xB0 | (length >> 8)),
          std::uint8_t(length & 0xFF),
          std::uint8_t(id >> 8),
          std::uint8_t(id & 0xFF),
          0xC1,
          0x00,
          0x00};
  s.insert(s.end(), body.begin(), body.end());
  s.insert(s.end(), {0, 0, 0, 0});
  return s;
}

// The association table: (program number, map PID) in order.
Bytes association(const std::vector<std::pair<int, int>>& programs) {
  Bytes body;
  for (auto [number, pid] : programs)
    body.insert(body.end(), {std::uint8_t(number >> 8), std::uint8_t(number & 0xFF),
                             std::uint8_t(0xE0 | (pid >> 8)), std::uint8_t(pid & 0xFF)});
  return section(0x00, 1, body);
}

// A program map with streams of these types.
Bytes programMap(int number, const std::vector<std::uint8_t>& types) {
  Bytes body{0xE1, 0x00, 0xF0, 0x00};  // clock PID 0x100, no program descriptors
  int pid = 0x101;
  for (std::uint8_t type : types) {
    body.insert(body.end(),
                {type, std::uint8_t(0xE0 | (pid >> 8)), std::uint8_t(pid & 0xFF), 0xF0, 0x00});
    ++pid;
  }
  return section(0x02, number, body);
}

Bytes join(const std::vector<Bytes>& packets) {
  Bytes all;
  for (const Bytes& p : packets) all.insert(all.end(), p.begin(), p.end());
  return all;
}

constexpr std::uint8_t kMpeg2Video = 0x02, kH264 = 0x1B, kMp2 = 0x04, kAc3 = 0x81;

TEST(TsPrograms, TheFirstProgramWithVideoIsChosen) {
  const struct {
    const char* what;
    Bytes stream;
    std::optional<int> expected;
  } cases[] = {
      {"a radio service before the television one",
       join({packet(0, association({{1, 0x1000}, {2, 0x1001}})),
             packet(0x1000, programMap(1, {kMp2})),
             packet(0x1001, programMap(2, {kMpeg2Video, kMp2})), packet(0x1FFF, {}),
             packet(0x1FFF, {})}),
       2},
      {"the first program has video",
       join({packet(0, association({{5, 0x20}, {6, 0x21}})),
             packet(0x20, programMap(5, {kAc3, kH264})), packet(0x21, programMap(6, {kMp2})),
             packet(0x1FFF, {}), packet(0x1FFF, {})}),
       5},
      {"maps arriving in another order than the association lists them",
       join({packet(0, association({{7, 0x30}, {3, 0x31}})), packet(0x31, programMap(3, {kH264})),
             packet(0x30, programMap(7, {kAc3})), packet(0x1FFF, {}), packet(0x1FFF, {})}),
       3},
      {"no program has video",
       join({packet(0, association({{1, 0x1000}})), packet(0x1000, programMap(1, {kMp2, kAc3})),
             packet(0x1FFF, {}), packet(0x1FFF, {})}),
       std::nullopt},
      {"the network table's entry is no program",
       join({packet(0, association({{0, 0x10}, {4, 0x40}})),
             packet(0x40, programMap(4, {kMpeg2Video})), packet(0x1FFF, {}), packet(0x1FFF, {})}),
       4},
      {"the first program's map never comes",
       join({packet(0, association({{1, 0x1000}, {2, 0x1001}})),
             packet(0x1001, programMap(2, {kMpeg2Video})), packet(0x1FFF, {}), packet(0x1FFF, {})}),
       std::nullopt},
      {"192-byte packets with time codes",
       join({packet(0, association({{1, 0x100}, {9, 0x200}}), 192),
             packet(0x100, programMap(1, {kAc3}), 192), packet(0x200, programMap(9, {kH264}), 192),
             packet(0x1FFF, {}, 192)}),
       9},
      {"no transport stream", Bytes(4096, 0x47 ^ 0x5A), std::nullopt},
      {"too short to tell", packet(0, association({{1, 0x100}})), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(firstVideoProgram(c.stream), c.expected);
  }
}

TEST(TsPrograms, DamagedTablesAreReadWithinTheirBytes) {
  // Section lengths that claim more than there is, descriptor loops that run past the end.
  Bytes map = programMap(1, {kMpeg2Video});
  map[11] = 0xFF;  // a program descriptor loop of 255 bytes in a short section
  Bytes assoc = association({{1, 0x100}});
  assoc[1] = 0xBF;  // a section of 4095 bytes
  for (const Bytes& stream : {join({packet(0, association({{1, 0x100}})), packet(0x100, map),
                                    packet(0x1FFF, {}), packet(0x1FFF, {})}),
                              join({packet(0, assoc), packet(0x100, programMap(1, {kMpeg2Video})),
                                    packet(0x1FFF, {}), packet(0x1FFF, {})})})
    EXPECT_EQ(firstVideoProgram(stream), std::nullopt);
}

}  // namespace
}  // namespace kv::media
