// The repeat modes in the player's windows, chosen in the `Repeat1` menu: A-B and the learning
// mode on a media file (main tick), repeat of the file at its end, repeat chapter on a DVD
// (navigator events). Real time: the loops follow the clock.
#include "MediaFixtures.h"
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <gtest/gtest.h>

namespace kv::app {
namespace {

using namespace kv::playback;
using test::waitFor;

class RepeatWindows : public test::DvdWindowsFixture {
 protected:
  void SetUp() override { settings::write(settings::keys::player::AutoState, 2); }
  void playFile(const char* fixture) {
    start({playback::test::mediaFixture(QLatin1String(fixture))});
    ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Playing; }));
  }
  bool atSecond(int second, int timeoutMs = 8000) {
    return waitFor([&] { return core->state().position >= second; }, timeoutMs);
  }
};

// Marks at 1 s and 3 s: past B, playback is back at A; the marks' items follow the marks.
TEST_F(RepeatWindows, ABRepeatLoopsBetweenItsMarks) {
  playFile("long.mp4");
  EXPECT_FALSE(item("SetB1")->isEnabled());
  EXPECT_FALSE(item("ABRepeat1")->isEnabled());
  ASSERT_TRUE(atSecond(1));
  item("SetA1")->trigger();
  EXPECT_TRUE(item("SetA1")->isChecked());
  ASSERT_TRUE(item("SetB1")->isEnabled());
  ASSERT_TRUE(atSecond(3));
  item("SetB1")->trigger();
  ASSERT_TRUE(item("ABRepeat1")->isEnabled());
  item("ABRepeat1")->trigger();
  EXPECT_TRUE(item("ABRepeat1")->isChecked());
  EXPECT_EQ(core->displays().durationText.isEmpty(), false);
  // Within a second of B playback is back at A (the tick's 0.1 s and the seek).
  const int a = core->state().pointA, b = core->state().pointB;
  ASSERT_LT(a, b);
  ASSERT_TRUE(waitFor([&] { return core->state().position <= a; }, 4000)) << core->state().position;
  EXPECT_TRUE(waitFor([&] { return core->state().position >= b - 1; }, 4000));
  ASSERT_TRUE(waitFor([&] { return core->state().position <= a; }, 4000));
  // Off clears the marks.
  item("RepeatOff1")->trigger();
  EXPECT_FALSE(item("SetA1")->isChecked());
  EXPECT_FALSE(item("ABRepeat1")->isEnabled());
  EXPECT_EQ(core->state().pointA, 0);
}

TEST_F(RepeatWindows, TheLearningModeReplaysItsStretch) {
  playFile("long.mp4");
  ASSERT_TRUE(atSecond(1));
  item("LearningMode05Seconds1")->trigger();
  const int start = core->state().learningStart;
  EXPECT_TRUE(item("LearningMode05Seconds1")->isChecked());
  ASSERT_TRUE(atSecond(start + 5));
  // Strictly past the stretch it starts again.
  ASSERT_TRUE(waitFor([&] { return core->state().position <= start; }, 4000))
      << core->state().position;
}

// A file that ends with repeat chapter on opens again; with repeat off it stops.
TEST_F(RepeatWindows, TheEndOfAFileFollowsTheMode) {
  qputenv("KORVANEDVD_SINK_SYNC", "0");
  playFile("four.mp4");
  item("RepeatChapter1")->trigger();
  int starts = 0;
  QObject::connect(core.get(), &core::PlayerCore::sourceStarted, [&starts] { ++starts; });
  ASSERT_TRUE(waitFor([&] { return starts >= 2; }, 15000));
  EXPECT_EQ(core->state().sourceKind, SourceKind::MediaFile);
  item("RepeatOff1")->trigger();
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }, 15000));
}

#ifdef KV_DVD_MEDIA_DIR
// Repeat chapter on a DVD: moving on into chapter 3 goes back to chapter 2.
TEST_F(RepeatWindows, RepeatChapterOnADvdKeepsToItsChapter) {
  startDiscA();
  key(Qt::Key_Return);
  ASSERT_TRUE(waitFor([this] { return core->state().inMainTitle; }));
  core->commands().run(QStringLiteral("NextChapter1"));
  ASSERT_TRUE(waitFor([this] { return core->state().chapter == 2; }, 4000));
  ASSERT_TRUE(item("RepeatChapter1")->isEnabled() || item("Repeat1")->isEnabled());
  item("RepeatChapter1")->trigger();
  EXPECT_TRUE(item("RepeatChapter1")->isChecked());
  // Chapter 3 starts, and at once chapter 2 plays again.
  bool reachedThree = false;
  QObject::connect(&core->graph(), &FilterGraph::dvdEvent, [&](const kv::dvd::DvdEvent& e) {
    if (e.type == kv::dvd::EventType::ChapterStart && e.chapter == 3) reachedThree = true;
  });
  ASSERT_TRUE(waitFor([&] { return reachedThree; }, 5000));
  waitFor([] { return false; }, 600);
  EXPECT_EQ(core->state().chapter, 2);
  EXPECT_LT(core->state().position, 4);
}
#endif

}  // namespace
}  // namespace kv::app
