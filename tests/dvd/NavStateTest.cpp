/*
 * Checks that encodeNavState and decodeNavState round-trip a saved navigator state through a
 * 36-byte blob. The decoder is expected to return an empty result for any blob whose length,
 * magic, content or checksum doesn't match, or whose values are out of range.
 */
#include "NavState.h"

#include <gtest/gtest.h>

namespace kv::dvd {
namespace {

NavState sample() {
  NavState s;
  s.domain = Domain::Title;
  s.title = 1;
  s.chapter = 3;
  // Five seconds in 90 kHz ticks plus 123 ticks, so a decoder that kept only whole seconds would
  // fail the round trip.
  s.timeTicks = 5 * 90000 + 123;
  s.audio = 1;
  s.subpicture = -1;
  s.subpictureOn = true;
  s.angle = 2;
  s.discId = 0xFEDCBA9876543210ull;
  return s;
}

TEST(NavState, RoundTripsEveryField) {
  const NavState s = sample();
  const auto blob = encodeNavState(s);
  ASSERT_EQ(blob.size(), 36u);
  EXPECT_EQ(decodeNavState(blob), s);
}

TEST(NavState, RejectsAnythingButAnIntactBlob) {
  const auto good = encodeNavState(sample());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> blob;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"truncated", {good.begin(), good.end() - 1}},
      {"longer",
       [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }()},
      {"other magic",
       [&] {
         auto b = good;
         b[0] = 'X';
         return b;
       }()},
      {"flipped bit",
       [&] {
         auto b = good;
         // One bit changed inside the payload while the checksum stays as it was.
         b[12] ^= 0x40;
         return b;
       }()},
      {"bad checksum",
       [&] {
         auto b = good;
         b.back() ^= 1;
         return b;
       }()},
  };
  // A consistent blob whose values are out of range.
  NavState bad = sample();
  bad.audio = 9;
  cases.push_back({"audio out of range", encodeNavState(bad)});
  bad = sample();
  bad.angle = 0;
  cases.push_back({"angle 0", encodeNavState(bad)});
  // decodeNavState returns something that tests false on failure; each case must be refused.
  for (const Case& c : cases) EXPECT_FALSE(decodeNavState(c.blob)) << c.what;
}

}  // namespace
}  // namespace kv::dvd
