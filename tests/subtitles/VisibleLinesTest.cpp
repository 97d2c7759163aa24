#include "subtitles/VisibleLines.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace kv::subtitles;

TEST(VisibleLines, LimitsFollowTheAreaAndTheFont) {
  // 72 pixels at a 23-pixel spacing: three lines fit, five are kept (a cut block stays taller
  // than the area whenever the whole one is); three widths of 1280 at 5-pixel letters.
  const VisibleLimits window = visibleLimits(1280, 72, 20, 23.0);
  EXPECT_EQ(window.maxLines, 5);
  EXPECT_EQ(window.maxCharacters, 3 * 1280 / 5 + 16);
  const VisibleLimits degenerate = visibleLimits(0, -5, 0, 0.0);
  EXPECT_GE(degenerate.maxLines, 1);
  EXPECT_GE(degenerate.maxCharacters, 1);
}

TEST(VisibleLines, SplitLikeTheViewAndCutToTheLimits) {
  const QString pair = QString::fromUtf8("\xf0\x9f\x8e\xac");  // one character, two units
  const struct {
    QString text;
    VisibleLimits limits;
    QStringList lines;
  } cases[] = {
      {"", {5, 100}, {}},
      {"one", {5, 100}, {"one"}},
      {"a\rb\r\nc\nd", {5, 100}, {"a", "b", "c", "d"}},
      {"a\r ", {5, 100}, {"a", " "}},
      {"a\r", {5, 100}, {"a", ""}},
      {"a\r\n\r\nb", {5, 100}, {"a", "", "b"}},
      {"1\r2\r3\r4\r5\r6\r7", {3, 100}, {"1", "2", "3"}},
      {"abcdefgh\rxy", {5, 3}, {"abc", "xy"}},
      {"ab" + pair + "cd", {5, 3}, {"ab"}},  // the pair is not split
      {"ab" + pair + "cd", {5, 4}, {"ab" + pair}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(visibleSubtitleLines(c.text, c.limits), c.lines);
  }
}

// A megabyte on one line, then a hundred thousand lines: what is kept is bounded by the
// limits, and finding it is one pass over the text.
TEST(VisibleLines, AnyCueCostsItsLimits) {
  QString text(1 << 20, QChar('W'));
  for (int i = 0; i < 100000; ++i) text += QStringLiteral("\rline");
  QElapsedTimer clock;
  clock.start();
  const QStringList lines = visibleSubtitleLines(text, {5, 800});
  EXPECT_LT(clock.elapsed(), 1000);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QString(800, QChar('W')));
  EXPECT_EQ(lines[4], "line");
}
