// The display step: which text a viewer sees at each playback second, and its size.
#include "subtitles/SubtitleDisplay.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kv::subtitles {
namespace {

// Tests feed playback seconds to SubtitleDisplay::step, together with the cues, an on/off flag,
// the full-screen flag and a size preset, then read the shown text, the textChanged and
// fontSizeChanged flags and the font size. The standard file holds cues at 1-4, 4-6 (6,500
// truncates to 6) and 10-12 seconds. Other tests check the preset table of presetFontSize and the
// bottom band given by subtitleAreaFor.
const QByteArray kStandardFile =
    "1\n00:00:01,000 --> 00:00:04,000\nHello\n\n"
    "2\n00:00:04,000 --> 00:00:06,500\nWorld\n\n"
    "3\n00:00:10,000 --> 00:00:12,000\nTwo\nlines\n\n";

// The text the viewer sees (the trailing spacer line removed).
QString visible(const SubtitleDisplay& display) {
  // Shown text carries a trailing "\r " (see the test at 372); chop(2) leaves an empty string
  // empty.
  QString text = display.shownText();
  text.chop(2);
  return text;
}

class SubtitleDisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cues.loadBytes(kStandardFile));
    display.setActive(true);
  }
  // Plays through `positions` and returns what was visible after each tick.
  std::vector<QString> play(const std::vector<int>& positions) {
    std::vector<QString> seen;
    for (int p : positions) {
      // Subtitles on, window mode, preset 2, as at every tick.
      display.step(cues, p, true, false, 2);
      seen.push_back(visible(display));
    }
    return seen;
  }
  SubtitleCues cues;
  SubtitleDisplay display;
};

// A cue appears at the tick of its start second and is hidden at its end second: at 4 World
// replaces Hello, at 6 nothing shows, and at 12 the two-line cue is gone.
TEST_F(SubtitleDisplayTest, PlayingThroughShowsEachCueFromItsStartToItsEnd) {
  // Several ticks per second, as the main tick runs about every 100 ms.
  const std::vector<int> positions{0, 0, 1, 1, 2, 3, 4, 4, 5, 6, 7, 10, 11, 12};
  const std::vector<QString> expected{"",      "",           "Hello",      "Hello", "Hello",
                                      "Hello", "World",      "World",      "World", "",
                                      "",      "Two\rlines", "Two\rlines", ""};
  EXPECT_EQ(play(positions), expected);
}

// Landing on second 2 inside cue 1 shows nothing, since a cue is picked up only on a tick at its
// start second.
TEST_F(SubtitleDisplayTest, SeekIntoCueShowsNothingUntilNextCueStarts) {
  EXPECT_EQ(play({2, 3, 4, 5}), (std::vector<QString>{"", "", "World", "World"}));
}

TEST_F(SubtitleDisplayTest, SeekBackOutOfCueHidesIt) {
  // Moving back to 3 is outside cue 3, so it is hidden; second 1 is a start, so Hello shows.
  EXPECT_EQ(play({10, 11, 3, 1}), (std::vector<QString>{"Two\rlines", "Two\rlines", "", "Hello"}));
}

// The first step reports a change even with no cue; ticks 2 and 3 keep Hello and report none.
TEST_F(SubtitleDisplayTest, TextIsReplacedOnlyWhenItChanges) {
  std::vector<bool> changed;
  for (int p : {0, 1, 2, 3, 4})
    changed.push_back(display.step(cues, p, true, false, 2).textChanged);
  EXPECT_EQ(changed, (std::vector<bool>{true, true, false, false, true}));
  EXPECT_EQ(display.shownText(), QStringLiteral("World\r "));
}

// Either a false on/off argument or an inactive display leaves the text empty and the current cue
// at 0.
TEST_F(SubtitleDisplayTest, InactiveOrAutoSrtOffDoesNothing) {
  display.step(cues, 1, false, false, 2);
  EXPECT_TRUE(display.shownText().isEmpty());
  display.setActive(false);
  display.step(cues, 1, true, false, 2);
  EXPECT_TRUE(display.shownText().isEmpty());
  EXPECT_EQ(display.currentCue(), 0);
}

TEST_F(SubtitleDisplayTest, ResetForgetsTheCurrentCue) {
  play({1});
  display.reset();
  EXPECT_FALSE(display.isActive());
  EXPECT_EQ(display.currentCue(), 0);
  EXPECT_TRUE(display.shownText().isEmpty());
}

// Presets outside 0..4 are clamped: 9 gives preset 4's 72 points and -3 gives preset 0's 8.
TEST(SubtitleFontSize, PresetTableByScreenModeAndClamped) {
  struct Case {
    int preset;
    bool fullScreen;
    int points;
  };
  for (const Case& c : {Case{0, false, 8}, Case{0, true, 16}, Case{2, false, 15}, Case{2, true, 26},
                        Case{3, true, 36}, Case{4, true, 72}, Case{4, false, 36}, Case{9, true, 72},
                        Case{-3, false, 8}}) {
    EXPECT_EQ(presetFontSize(c.preset, c.fullScreen), c.points)
        << "preset " << c.preset << " full screen " << c.fullScreen;
  }
}

// A step with no cues still reports the font size, flagging it on the first tick and on each
// switch of screen mode.
TEST(SubtitleFontSize, StepReportsSizeOnlyWhenItChanges) {
  SubtitleCues cues;
  SubtitleDisplay display;
  display.setActive(true);
  std::vector<std::pair<bool, int>> seen;
  for (bool fullScreen : {false, false, true, true, false}) {
    const DisplayUpdate u = display.step(cues, 0, true, fullScreen, 4);
    seen.emplace_back(u.fontSizeChanged, u.fontSize);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{
                      {true, 36}, {false, 36}, {true, 72}, {false, 72}, {true, 36}}));
  EXPECT_FALSE(display.applyFontSize(false, 4).fontSizeChanged);
  EXPECT_EQ(display.applyFontSize(false, 0).fontSize, 8);
}

TEST(SubtitleArea, LiesOverTheBottomOfTheVideo) {
  // The band height is 72 in a window and 126 full screen, measured up from the bottom: 480 - 72 =
  // 408 and 1080 - 126 = 954.
  EXPECT_EQ(subtitleAreaFor(640, 480, false), (SubtitleArea{0, 408, 640, 72}));
  EXPECT_EQ(subtitleAreaFor(1920, 1080, true), (SubtitleArea{0, 954, 1920, 126}));
}

}  // namespace
}  // namespace kv::subtitles
