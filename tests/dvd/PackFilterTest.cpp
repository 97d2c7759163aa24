#include "PackFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv::dvd {
namespace {

// An MPEG-2 pack: header, then PES packets of (stream id, sub-stream id or -1), filled with
// padding to 2048 bytes.
std::vector<std::uint8_t> pack(std::initializer_list<std::pair<int, int>> packets) {
  std::vector<std::uint8_t> d = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8};
  for (auto [id, sub] : packets) {
    const std::vector<std::uint8_t> body =
        sub >= 0
            ? std::vector<std::uint8_t>{0x81, 0x80, 0x05, 0x21, 0, 1, 0, 1, std::uint8_t(sub), 9, 9}
            : std::vector<std::uint8_t>{0x81, 0x80, 0x00, 7, 7, 7};
    d.insert(d.end(), {0, 0, 1, std::uint8_t(id), 0, std::uint8_t(body.size())});
    d.insert(d.end(), body.begin(), body.end());
  }
  const std::size_t rest = kPackSize - d.size() - 6;
  d.insert(d.end(), {0, 0, 1, 0xBE, std::uint8_t(rest >> 8), std::uint8_t(rest & 0xFF)});
  d.resize(kPackSize, 0xFF);
  return d;
}

TEST(PackFilter, KeepsChosenStreamsAsStreamZeroAndPadsTheRest) {
  auto d = pack({{0xE0, -1}, {0xBD, 0x81}, {0xBD, 0x80}, {0xBD, 0x21}, {0xBD, 0x20}, {0xC2, -1}});
  const PackSummary sum = filterPack(d, {1, 1});
  ASSERT_TRUE(sum.valid);
  EXPECT_EQ(sum.video, 1);
  EXPECT_EQ(sum.audio, 1);
  EXPECT_EQ(sum.subpicture, 1);
  EXPECT_EQ(sum.dropped, 3);
  // Walk the result: the kept AC-3 and subpicture packets now say stream 0.
  std::vector<std::pair<int, int>> seen;
  for (std::size_t pos = 14; pos + 6 <= d.size();) {
    const int id = d[pos + 3];
    const std::size_t len = std::size_t(d[pos + 4]) << 8 | d[pos + 5];
    seen.push_back({id, id == 0xBD ? d[pos + 9 + d[pos + 8]] : -1});
    pos += 6 + len;
  }
  const std::vector<std::pair<int, int>> expected = {
      {0xE0, -1}, {0xBD, 0x80}, {0xBE, -1}, {0xBD, 0x20}, {0xBE, -1}, {0xBE, -1}, {0xBE, -1}};
  EXPECT_EQ(seen, expected);
}

TEST(PackFilter, LeavesMalformedPacksAlone) {
  std::vector<std::uint8_t> notAPack(kPackSize, 0x47);
  const auto copy = notAPack;
  EXPECT_FALSE(filterPack(notAPack, {0, 0}).valid);
  EXPECT_EQ(notAPack, copy);

  // A PES length running past the pack ends the walk without touching anything.
  auto d = pack({{0xBD, 0x80}});
  d[14 + 4] = 0xFF;
  d[14 + 5] = 0xFF;
  const auto before = d;
  const PackSummary sum = filterPack(d, {-1, -1});
  EXPECT_TRUE(sum.valid);
  EXPECT_EQ(sum.dropped, 0);
  EXPECT_EQ(d, before);
}

}  // namespace
}  // namespace kv::dvd
