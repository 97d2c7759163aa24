/*
 * Checks membersFirst, which gives positions in the offered list: offered names that are members
 * move to the front, and each group keeps the offered order.
 */
#include "playback/DecoderPreference.h"

#include <gtest/gtest.h>

namespace kv::playback {
namespace {

TEST(DecoderPreference, MembersComeFirstEachGroupInItsOrder) {
  using V = std::vector<std::string>;
  using I = std::vector<std::size_t>;
  struct Case {
    V offered, members;
    // Empty also when nothing moves, as with {"a", "b"} and no members, or with every name a
    // member.
    I order;  // empty: as offered
  };
  const Case cases[] = {
      {{"avdec_mpeg2video", "mpeg2dec"}, {"matroskademux", "mpeg2dec", "a52dec"}, {1, 0}},
      {{"a", "b", "c", "d"}, {"d", "b"}, {1, 3, 0, 2}},      // members keep the bin's order
      {{"mpeg2dec", "avdec_mpeg2video"}, {"mpeg2dec"}, {}},  // already first
      {{"a", "b"}, {}, {}},
      {{}, {"a"}, {}},
      {{"a", "b"}, {"a", "b"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(membersFirst(c.offered, c.members), c.order);
}

}  // namespace
}  // namespace kv::playback
