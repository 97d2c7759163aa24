// The loops of the repeat modes, as tables of places.
#include "playback/RepeatRules.h"

#include <gtest/gtest.h>

namespace kv::playback {
namespace {

PlayerState at(int position, int chapter = 1, int previousChapter = 1) {
  PlayerState s;
  s.position = position;
  s.chapter = chapter;
  s.previousChapter = previousChapter;
  s.duration = 7200;
  return s;
}

TEST(RepeatRules, DvdLoopsJumpWhereTheModeSays) {
  struct Case {
    const char* what;
    RepeatMode mode;
    PlayerState state;
    int a, b, learningStart;
    int chapter;          // expected chapter jump, 0: none
    std::int64_t second;  // expected time jump, -1: none
  };
  const Case cases[] = {
      {"title one second before its end", RepeatMode::Title, at(7199), 0, 0, 0, 1, -1},
      {"title before that", RepeatMode::Title, at(7198), 0, 0, 0, 0, -1},
      {"into a later chapter", RepeatMode::Chapter, at(100, 4, 3), 0, 0, 0, 3, -1},
      {"back to an earlier chapter", RepeatMode::Chapter, at(100, 2, 4), 0, 0, 0, 0, -1},
      {"A-B at B", RepeatMode::AB, at(20), 10, 20, 0, 0, 10},
      {"A-B before B", RepeatMode::AB, at(19), 10, 20, 0, 0, -1},
      {"A-B with B before A", RepeatMode::AB, at(30), 20, 10, 0, 0, -1},
      {"A-B with A at 0", RepeatMode::AB, at(30), 0, 20, 0, 0, -1},
      {"learning 5 s at its end", RepeatMode::Learning5, at(605), 0, 0, 600, 0, 600},
      {"learning 5 s before", RepeatMode::Learning5, at(604), 0, 0, 600, 0, -1},
      {"off", RepeatMode::Off, at(7199, 4, 3), 10, 20, 0, 0, -1},
  };
  for (const Case& c : cases) {
    PlayerState s = c.state;
    s.pointA = c.a;
    s.pointB = c.b;
    s.learningStart = c.learningStart;
    const auto jump = dvdLoopJump(s, s, c.mode);
    EXPECT_EQ(jump ? jump->chapter : 0, c.chapter) << c.what;
    EXPECT_EQ(jump ? jump->second : -1, c.second) << c.what;
    EXPECT_EQ(s.previousChapter, s.chapter) << c.what;  // kept current at every event
  }
}

TEST(RepeatRules, OtherSourcesSeekBackOnlyPastTheirStretch) {
  PlayerState s = at(605);
  s.learningStart = 600;
  EXPECT_FALSE(loopSeekTarget(s, RepeatMode::Learning5));  // a DVD would jump here
  s.position = 606;
  EXPECT_EQ(loopSeekTarget(s, RepeatMode::Learning5), 600);
  s.pointA = 10;
  s.pointB = 20;
  s.position = 20;
  EXPECT_EQ(loopSeekTarget(s, RepeatMode::AB), 10);
  EXPECT_FALSE(loopSeekTarget(s, RepeatMode::Chapter));  // the end of the stream does that
}

}  // namespace
}  // namespace kv::playback
