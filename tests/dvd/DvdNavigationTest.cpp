// Chapter and time jumps, menus, saved state and fast scan on a running disc.

#include "DvdHarness.h"
#include "NavState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace kv::dvd::test {
namespace {

bool chapterStart(const DvdEvent& e, int title, int chapter) {
  return e.type == EventType::ChapterStart && e.title == title && e.chapter == chapter;
}

// A harness already playing title `title` from its first chapter.
class PlayingTitle : public ::testing::Test {
 protected:
  void startTitle(int title) {
    ASSERT_TRUE(h.play());
    ASSERT_TRUE(h.nav()->playTitle(title));
    ASSERT_TRUE(h.waitFor([&](const DvdEvent& e) { return chapterStart(e, title, 1); }));
  }
  // The first time event after a jump, in title seconds.
  int nextSecond() {
    int seconds = -1;
    h.waitFor([&](const DvdEvent& e) {
      if (e.type != EventType::CurrentTime) return false;
      seconds = secondsOf(e);
      return true;
    });
    return seconds;
  }
  // Sinks follow the clock: a jump is checked against where the disc is afterwards, and a
  // pipeline running as fast as it can would already have read past the end of the title.
  DvdHarness h{discA(), /*sync=*/true};
};

TEST_F(PlayingTitle, ChapterJumpsLandOnTheirChapter) {
  ASSERT_NO_FATAL_FAILURE(startTitle(1));
  struct Case {
    const char* what;
    std::function<bool(INavigator*)> jump;
    int title, chapter, second;
  };
  const Case cases[] = {
      {"chapter 3", [](INavigator* n) { return n->playChapter(3); }, 1, 3, 4},
      {"previous", [](INavigator* n) { return n->playPrevChapter(); }, 1, 2, 2},
      {"next", [](INavigator* n) { return n->playNextChapter(); }, 1, 3, 4},
      {"title 2 chapter 2", [](INavigator* n) { return n->playChapterInTitle(2, 2); }, 2, 2, 2},
      {"title 1 chapter 4", [](INavigator* n) { return n->playChapterInTitle(1, 4); }, 1, 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.jump(h.nav()));
    ASSERT_TRUE(h.waitFor([&](const DvdEvent& e) { return chapterStart(e, c.title, c.chapter); }));
    // Chapters start on GOP boundaries, a little before the authored second.
    const int second = nextSecond();
    EXPECT_GE(second, c.second - 1);
    EXPECT_LE(second, c.second);
  }
  // Refused: no chapter after the last, none before the first, titles the disc lacks.
  EXPECT_FALSE(h.nav()->playNextChapter());
  EXPECT_FALSE(h.nav()->playChapterInTitle(3, 1));
  EXPECT_FALSE(h.nav()->playChapterInTitle(1, 5));
  EXPECT_FALSE(h.nav()->playChapter(0));
}

TEST_F(PlayingTitle, TimeJumpsLandWithinASecond) {
  ASSERT_NO_FATAL_FAILURE(startTitle(1));
  for (int target : {5, 1, 7, 3}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(h.nav()->playAtTime({0, 0, target, 1}));
    ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
    const int second = nextSecond();
    EXPECT_LE(std::abs(second - target), 1);
    const Location where = h.nav()->location();
    EXPECT_EQ(where.title, 1);
  }
  EXPECT_FALSE(h.nav()->playAtTime({0, 0, 9, 0})) << "beyond the 8 s title";
}

TEST_F(PlayingTitle, EachMenuCallSucceedsExactlyForTheMenusTheDiscHas) {
  ASSERT_NO_FATAL_FAILURE(startTitle(1));
  struct Case {
    MenuId menu;
    bool present;
    Domain domain;
  };
  const Case cases[] = {
      {MenuId::Title, true, Domain::VideoManagerMenu},
      {MenuId::Root, true, Domain::VideoTitleSetMenu},
      {MenuId::Chapter, true, Domain::VideoTitleSetMenu},
      {MenuId::Subpicture, false, Domain::Title},
      {MenuId::Audio, false, Domain::Title},
      {MenuId::Angle, false, Domain::Title},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.menu));
    ASSERT_TRUE(h.nav()->playTitle(1));
    ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::CurrentTime; }));
    h.pump(50);  // older events off the bus
    EXPECT_EQ(h.nav()->showMenu(c.menu), c.present);
    if (c.present)
      EXPECT_TRUE(h.waitFor([&](const DvdEvent& e) {
        return e.type == EventType::DomainChange && e.domain == c.domain;
      }));
    else
      EXPECT_EQ(h.nav()->location().domain, Domain::Title);
  }
}

TEST(DvdMenus, ResumeLeadsFromTheMenuBackIntoTheTitle) {
  // In real time, so the title is still playing when the menu is called.
  DvdHarness h(discA(), /*sync=*/true);
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.nav()->playChapterInTitle(1, 3));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return chapterStart(e, 1, 3); }));
  EXPECT_FALSE(h.nav()->resume()) << "not in a menu";
  ASSERT_TRUE(h.nav()->showMenu(MenuId::Root));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) {
    return e.type == EventType::DomainChange && e.domain == Domain::VideoTitleSetMenu;
  }));
  // The menu is a still: it stays until it is left.
  h.pump(500);
  EXPECT_EQ(h.nav()->location().domain, Domain::VideoTitleSetMenu);
  ASSERT_TRUE(h.nav()->resume());
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
  EXPECT_EQ(h.events().back().title, 1);
  EXPECT_EQ(h.events().back().chapter, 3);
}

TEST(DvdState, SavedInChapterThreeAndRestoredAfterARestartWithTheSameStreams) {
  std::vector<std::uint8_t> blob;
  int savedSecond = 0;
  {
    DvdHarness h(discA());
    ASSERT_TRUE(h.play());
    ASSERT_TRUE(h.nav()->playChapterInTitle(1, 3));
    ASSERT_TRUE(h.nav()->selectAudioStream(1));
    ASSERT_TRUE(h.nav()->selectSubpictureStream(1));
    ASSERT_TRUE(h.nav()->setSubpictureState(true));
    ASSERT_TRUE(h.waitForTime(5));
    blob = h.nav()->saveState();
    ASSERT_FALSE(blob.empty());
    savedSecond = static_cast<int>(decodeNavState(blob)->timeTicks / 90000);
    EXPECT_GE(savedSecond, 5) << "saved where the disc is read, at or after what was shown";
  }
  DvdHarness h(discA());
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::DomainChange; }));
  ASSERT_TRUE(h.nav()->restoreState(blob));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
  EXPECT_EQ(h.events().back().title, 1);
  EXPECT_EQ(h.events().back().chapter, 3);
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::CurrentTime; }));
  EXPECT_LE(std::abs(secondsOf(h.events().back()) - savedSecond), 1);
  EXPECT_EQ(h.nav()->audioState().current, 1);
  EXPECT_EQ(h.nav()->subpictureState().current, 1);
  EXPECT_FALSE(h.nav()->subpictureState().disabled);
  h.pump(300);
  EXPECT_EQ(h.audioChannels(), 6) << "the German 5.1 stream plays again";

  // Another disc's state, or a damaged blob, is refused and playback goes on.
  DvdHarness other(discB());
  ASSERT_TRUE(other.play()) << other.errorText();
  EXPECT_FALSE(other.nav()->restoreState(blob));
  auto damaged = blob;
  damaged[10] ^= 0x01;
  EXPECT_FALSE(h.nav()->restoreState(damaged));
}

// Scans run against the clock (sinks synchronised): the rate is measured in real time.
TEST(DvdScan, FastForwardCrossesTheTitleAtItsRate) {
  for (double rate : {2.0, 8.0, 32.0}) {
    SCOPED_TRACE(rate);
    DvdHarness h(discA(), /*sync=*/true);
    ASSERT_TRUE(h.play());
    ASSERT_TRUE(h.nav()->playChapterInTitle(1, 1));
    ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
    ASSERT_TRUE(h.nav()->playForwards(rate));
    EXPECT_EQ(h.nav()->rate(), rate);
    const int audioBefore = h.audioBuffers();
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(h.waitFor(
        [](const DvdEvent& e) { return e.type == EventType::CurrentTime && secondsOf(e) >= 6; }));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Six title seconds; the reader runs up to a second of queue ahead of the picture.
    EXPECT_LT(wall, 6.0 / rate + 1.0);
    // Paced by the clock, not read as fast as the disc allows (that takes a few ms).
    if (rate == 2.0) EXPECT_GT(wall, 1.0);
    EXPECT_EQ(h.audioBuffers(), audioBefore) << "audio during scan is off by default";
    EXPECT_FALSE(h.sawError()) << h.errorText();
    ASSERT_TRUE(h.nav()->playForwards(1.0));
    EXPECT_EQ(h.nav()->rate(), 1.0);
  }
}

TEST(DvdScan, NormalSpeedAskedAtNormalSpeedSkipsNothing) {
  DvdHarness h(discA());
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.nav()->playTitle(1));
  ASSERT_TRUE(h.waitForTime(2));
  ASSERT_TRUE(h.nav()->playForwards(1.0));
  // No flush: the running time goes on instead of starting again at 0, so nothing queued
  // was thrown away.
  ASSERT_TRUE(h.waitForTime(7));
  std::vector<std::uint64_t> times;
  for (const DvdEvent& e : h.events())
    if (e.type == EventType::CurrentTime) times.push_back(e.runningTime);
  EXPECT_EQ(times.size(), 8u);
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
}

TEST(DvdScan, AudioDuringScanWhenSwitchedOn) {
  DvdHarness h(discA(), /*sync=*/true);
  ASSERT_TRUE(h.play());
  h.nav()->setAudioDuringScan(true);
  ASSERT_TRUE(h.nav()->playChapterInTitle(1, 1));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
  ASSERT_TRUE(h.nav()->playForwards(4.0));
  const int audioBefore = h.audioBuffers();
  h.pump(800);
  EXPECT_GT(h.audioBuffers(), audioBefore);
}

TEST(DvdScan, FastBackwardRunsBackToTheStartOfTheTitleThenPlaysOn) {
  DvdHarness h(discA(), /*sync=*/true);
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.nav()->playChapterInTitle(1, 3));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
  ASSERT_TRUE(h.nav()->playAtTime({0, 0, 5, 0}));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
  h.clearEvents();
  ASSERT_TRUE(h.nav()->playBackwards(8.0));
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(h.waitFor(
      [](const DvdEvent& e) { return e.type == EventType::CurrentTime && secondsOf(e) <= 1; }));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(wall, 5.0 / 8.0 + 1.0);
  std::vector<int> seconds;
  for (const DvdEvent& e : h.events())
    if (e.type == EventType::CurrentTime) seconds.push_back(secondsOf(e));
  ASSERT_GE(seconds.size(), 2u) << testing::PrintToString(seconds);
  EXPECT_GT(seconds.front(), seconds.back()) << testing::PrintToString(seconds);
  // At the start of the title the scan ends and the title plays on.
  h.pump(200);
  EXPECT_EQ(h.nav()->rate(), 1.0);
  EXPECT_TRUE(h.waitForTime(2));
}

}  // namespace
}  // namespace kv::dvd::test
