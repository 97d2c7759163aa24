// The subtitle text control drawn offscreen with real fonts: colour, alignment, gradients,
// hollow letters, anti-aliasing, line stacking, the size presets and the cached picture.
#include "subtitles/widgets/SubtitleView.h"

#include "subtitles/SubtitleCues.h"
#include "subtitles/SubtitleDisplay.h"
#include "subtitles/widgets/SubtitleLayout.h"
#include "subtitles/widgets/SubtitleRenderer.h"
#include "support/PeakMemory.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <QImage>
#include "support/GuiTest.h"

#include <map>
#include <utility>
#include <vector>

namespace kv::subtitles {
namespace {

SubtitleStyle baseStyle() {
  SubtitleStyle style;
  style.fontName = "DejaVu Sans";
  return style;
}

// The view's picture for `text` in an area `width` x `height`.
QImage picture(const QString& text, const SubtitleStyle& style, int points, int width = 800,
               int height = 72) {
  SubtitleView view;
  view.place(SubtitleArea{0, 0, width, height});
  view.applyStyle(style);
  view.setPointSize(points);
  view.setDisplayText(text);
  return view.textPicture().convertToFormat(QImage::Format_ARGB32);
}

QRect paintedBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
  return box;
}

// Runs of rows holding painted pixels: [first, last].
std::vector<std::pair<int, int>> rowBands(const QImage& image) {
  std::vector<std::pair<int, int>> bands;
  bool inBand = false;
  for (int y = 0; y < image.height(); ++y) {
    bool painted = false;
    for (int x = 0; x < image.width() && !painted; ++x) painted = qAlpha(image.pixel(x, y)) > 0;
    if (painted && !inBand) bands.push_back({y, y});
    if (painted) bands.back().second = y;
    inBand = painted;
  }
  return bands;
}

// Mean colour of the bright opaque pixels (the letters' fill, not their dark edge) in `area`.
QColor meanFill(const QImage& image, const QRect& area) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qAlpha(p) != 255 || std::max({qRed(p), qGreen(p), qBlue(p)}) < 90) continue;
      r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
    }
  if (n == 0) return {};
  return QColor(int(r / n), int(g / n), int(b / n));
}

class SubtitleViewTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::test::guiApp(); }
};

TEST_F(SubtitleViewTest, LettersTakeTheStyleColourStoredAsBgr) {
  const struct {
    unsigned bgr;
    QRgb rgb;
  } cases[] = {{0xFFFFFF, qRgb(255, 255, 255)},
               {0x0000FF, qRgb(255, 0, 0)},
               {0xFF0000, qRgb(0, 0, 255)},
               {0x30C0F0, qRgb(0xF0, 0xC0, 0x30)}};
  for (const auto& c : cases) {
    SubtitleStyle style = baseStyle();
    style.fontColor = c.bgr;
    style.bold = true;
    const QImage image = picture("HEMI", style, 26);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 255) ++counts[image.pixel(x, y)];
    ASSERT_FALSE(counts.empty());
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_EQ(most->first, c.rgb) << std::hex << c.bgr;
  }
}

TEST_F(SubtitleViewTest, AlignsLinesLeftCentreOrRight) {
  const int width = 800;
  for (const QString text : {"Hello", "A longer line\rshort"}) {
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
      SubtitleStyle style = baseStyle();
      style.align = align;
      const QImage image = picture(text, style, 15, width);
      // Each line on its own: the band of rows it covers.
      for (const auto& [top, bottom] : rowBands(image)) {
        const QRect box = paintedBox(image.copy(0, top, width, bottom - top + 1));
        SCOPED_TRACE(text.toStdString() + " align " + std::to_string(int(align)));
        switch (align) {
          case TextAlign::Left: EXPECT_LE(box.left(), kSubtitleMargin + 3); break;
          case TextAlign::Right: EXPECT_GE(box.right(), width - kSubtitleMargin - 4); break;
          case TextAlign::Center: EXPECT_NEAR(box.center().x(), width / 2, 3); break;
        }
        EXPECT_GT(box.width(), 20);
      }
    }
  }
}

TEST_F(SubtitleViewTest, GradientRunsInEachDirection) {
  // Start red, end blue. Per direction, which colour leads near each side and in the middle
  // ('s' start, 'e' end, '-' either).
  const struct {
    GradientDirection direction;
    const char* sides;  // left, right, top, bottom, middle column, middle row
  } cases[] = {
      {GradientDirection::LeftToRight, "se----"},
      {GradientDirection::RightToLeft, "es----"},
      {GradientDirection::TopToBottom, "--se--"},
      {GradientDirection::BottomToTop, "--es--"},
      {GradientDirection::CenterToLeftRight, "ee--s-"},
      {GradientDirection::CenterToTopBottom, "--ee-s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.direction));
    SubtitleStyle style = baseStyle();
    style.bold = true;
    style.gradient = true;
    style.gradientDirection = c.direction;
    style.gradientStart = 0x0000FF;
    style.gradientEnd = 0xFF0000;
    const QImage image = picture("HHHHHHHH", style, 36, 800, 126);
    const QRect box = paintedBox(image);
    ASSERT_GT(box.width(), 100);
    auto cols = [&](double from, double to) {
      return QRect(box.left() + int(box.width() * from), box.top(), int(box.width() * (to - from)),
                   box.height());
    };
    auto rows = [&](double from, double to) {
      return QRect(box.left(), box.top() + int(box.height() * from), box.width(),
                   int(box.height() * (to - from)));
    };
    const QRect strips[] = {cols(0, 0.12), cols(0.88, 1),    rows(0, 0.2),
                            rows(0.8, 1),  cols(0.44, 0.56), rows(0.42, 0.58)};
    for (int i = 0; i < 6; ++i) {
      if (c.sides[i] == '-') continue;
      const QColor mean = meanFill(image, strips[i]);
      ASSERT_TRUE(mean.isValid()) << "strip " << i;
      const int lead = c.sides[i] == 's' ? mean.red() - mean.blue() : mean.blue() - mean.red();
      EXPECT_GT(lead, 60) << "strip " << i << " r" << mean.red() << " b" << mean.blue();
    }
  }
}

TEST_F(SubtitleViewTest, OutlineLeavesTheLettersHollow) {
  SubtitleStyle style = baseStyle();
  style.bold = true;
  const QImage solid = picture("H", style, 72, 400, 126);
  const QRect box = paintedBox(solid);
  ASSERT_GT(box.height(), 50);
  // The left stem's middle, a quarter down the letter (above the cross bar).
  const int y = box.top() + box.height() / 4;
  int first = -1, last = -1;
  for (int x = box.left(); x <= box.right(); ++x) {
    const bool white = solid.pixel(x, y) == qRgb(255, 255, 255);
    if (white && first < 0) first = x;
    if (!white && first >= 0) break;
    if (white) last = x;
  }
  ASSERT_GE(last - first, 6) << "stem too thin to tell";
  const QPoint stem((first + last) / 2, y);

  style.outline = true;
  const QImage hollow = picture("H", style, 72, 400, 126);
  EXPECT_LT(qAlpha(hollow.pixel(stem)), 40);
  // The stroke itself is there, around the same letter.
  EXPECT_NEAR(paintedBox(hollow).left(), box.left(), 4);
  EXPECT_TRUE(meanFill(hollow, box).isValid());
  EXPECT_GT(meanFill(hollow, box).red(), 200);
}

TEST_F(SubtitleViewTest, AntiAliasingOffLeavesNoPartialPixels) {
  auto partialPixels = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(image.pixel(x, y));
        n += a != 0 && a != 255;
      }
    return n;
  };
  const struct {
    const char* name;
    bool bold, italic, outline, gradient;
  } cases[] = {
      {"plain", false, false, false, false},  {"bold italic", true, true, false, false},
      {"outline", false, false, true, false}, {"gradient outline", true, false, true, true},
      {"gradient", false, true, false, true},
  };
  for (const auto& c : cases) {
    SubtitleStyle style = baseStyle();
    style.bold = c.bold;
    style.italic = c.italic;
    style.outline = c.outline;
    style.gradient = c.gradient;
    style.gradientDirection = GradientDirection::CenterToTopBottom;
    style.antiAliased = false;
    const QImage image = picture("Quick brown fox\rjumps", style, 20, 800, 126);
    EXPECT_GT(paintedBox(image).width(), 50) << c.name;
    EXPECT_EQ(partialPixels(image), 0) << c.name;
    style.antiAliased = true;
    EXPECT_GT(partialPixels(picture("Quick brown fox\rjumps", style, 20, 800, 126)), 0) << c.name;
  }
}

TEST_F(SubtitleViewTest, LinesStackAtTheBottomOfTheArea) {
  const struct {
    const char* text;
    int bands;
  } cases[] = {{"Hello", 1},
               {"Hello\rWorld", 2},
               {"Hello\nWorld", 2},
               {"Hello\r\nWorld", 2},
               {"Hello\rWorld\r ", 2},
               {"", 0},
               {"\r ", 0}};
  for (const auto& c : cases) {
    const auto bands = rowBands(picture(c.text, baseStyle(), 11));
    EXPECT_EQ(int(bands.size()), c.bands) << c.text;
  }
  // Bottom-aligned: the trailing blank line the display step adds lifts the text by one line.
  const auto plain = rowBands(picture("Hello", baseStyle(), 11));
  const auto lifted = rowBands(picture("Hello\r ", baseStyle(), 11));
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(lifted.size(), 1u);
  EXPECT_GT(plain[0].second, 72 - 12);
  EXPECT_GT(plain[0].first - lifted[0].first, 8);
}

TEST_F(SubtitleViewTest, LargerPresetsGiveTallerText) {
  const SubtitleArea full = subtitleAreaFor(1280, 720, true);
  auto height = [&](int points) {
    const auto bands = rowBands(picture("Hg\r ", baseStyle(), points, full.width, full.height));
    EXPECT_EQ(bands.size(), 1u) << points;
    return bands.empty() ? 0 : bands[0].second - bands[0].first;
  };
  const int small = height(presetFontSize(0, false));      // 8 points
  const int window = height(presetFontSize(4, false));     // 36
  const int fullScreen = height(presetFontSize(4, true));  // 72
  EXPECT_GT(window, small * 3);
  EXPECT_GT(fullScreen, window * 3 / 2);
  // The 72-point line does not fit with its trailing blank line: it shows whole from the top.
  const QImage big = picture("Hg\r ", baseStyle(), 72, full.width, full.height);
  EXPECT_GT(paintedBox(big).top(), 0);
  EXPECT_LT(paintedBox(big).bottom(), full.height - 1);
}

TEST_F(SubtitleViewTest, OversizedTextIsCutNotWrapped) {
  // A damaged cue: thousands of lines, one of them very long. The first lines show from the top
  // of the area and fill it; the rest is cut.
  QString text = QString(4000, QChar('W')) + "\r";
  for (int i = 0; i < 5000; ++i) text += QStringLiteral("line %1\r").arg(i);
  const QImage image = picture(text, baseStyle(), 15, 640, 72);
  const auto bands = rowBands(image);
  ASSERT_GE(bands.size(), 3u);
  EXPECT_LE(bands.front().first, kSubtitleMargin + 8);
  EXPECT_GE(bands.back().second, 72 - 8);
  // The long line runs across the whole width.
  EXPECT_EQ(paintedBox(image.copy(0, bands.front().first, 640, 1)).width(), 640);
}

TEST_F(SubtitleViewTest, ShowsTheCuesOfARealFileAtTheirSeconds) {
  const QString srt = test::makeTempFolder("srt") + "/film.srt";
  ASSERT_TRUE(test::writeFile(srt,
                              "1\r\n00:00:01,000 --> 00:00:04,000\r\nHello\r\n\r\n"
                              "2\r\n00:00:04,000 --> 00:00:06,500\r\nWorld\r\n\r\n"
                              "3\r\n00:00:07,000 --> 00:00:09,000\r\nTwo\r\nlines\r\n"));
  SubtitleCues cues;
  ASSERT_TRUE(cues.load(srt));
  SubtitleDisplay display;
  display.setActive(true);

  QWidget video;
  video.resize(640, 360);
  SubtitleView view(&video);
  view.place(subtitleAreaFor(640, 360, false));
  view.applyStyle(baseStyle());

  // Painted text lines in the view at each second; what "Hello" and "World" look like.
  const int expectedLines[] = {0, 1, 1, 1, 1, 1, 0, 2, 2, 0};
  QImage hello, world;
  for (int second = 0; second < 10; ++second) {
    const DisplayUpdate update = display.step(cues, second, true, false, kDefaultFontSizePreset);
    if (update.fontSizeChanged) view.setPointSize(update.fontSize);
    if (update.textChanged) view.setDisplayText(update.text);
    const QImage shown = view.textPicture().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(int(rowBands(shown).size()), expectedLines[second]) << "second " << second;
    if (second == 2) hello = shown;
    if (second == 5) world = shown;
  }
  EXPECT_EQ(view.pointSize(), presetFontSize(kDefaultFontSizePreset, false));
  EXPECT_NE(hello, world);
  EXPECT_GT(paintedBox(hello).width(), 20);
}

TEST_F(SubtitleViewTest, RedrawsOnlyWhenSomethingChanged) {
  QWidget video;
  video.resize(640, 360);
  SubtitleView view(&video);
  EXPECT_EQ(view.objectName(), "CnAAText1");
  EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
  view.place(subtitleAreaFor(640, 360, false));
  EXPECT_EQ(view.geometry(), QRect(0, 360 - 72, 640, 72));
  view.applyStyle(baseStyle());
  view.setPointSize(15);
  view.setDisplayText("First line\r ");
  video.show();

  auto shot = [&] {
    QImage image(video.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    video.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  };
  const QImage first = shot();
  const qint64 key = view.textPicture().cacheKey();
  // White letters in the subtitle area at the bottom, nothing above it.
  EXPECT_TRUE(meanFill(first, QRect(0, 288, 640, 72)).isValid());
  EXPECT_FALSE(meanFill(first, QRect(0, 0, 640, 288)).isValid());

  // A part repainted alone matches that part of the whole.
  QImage part(view.size(), QImage::Format_ARGB32);
  part.fill(Qt::black);
  const QRect half(view.width() / 2 - 7, 5, view.width() / 2, view.height() - 5);
  view.render(&part, half.topLeft(), QRegion(half), QWidget::DrawChildren);
  EXPECT_EQ(part.copy(half), first.copy(half.translated(view.pos())));

  // Repaints and unchanged settings reuse the picture.
  shot();
  view.setDisplayText("First line\r ");
  view.setPointSize(15);
  view.applyStyle(baseStyle());
  EXPECT_EQ(shot(), first);
  EXPECT_EQ(view.textPicture().cacheKey(), key);

  // A new text, size or style draws it again.
  view.setDisplayText("Second\r ");
  EXPECT_EQ(view.displayText(), "Second\r ");
  const QImage second = shot();
  EXPECT_NE(second, first);
  const qint64 secondKey = view.textPicture().cacheKey();
  EXPECT_NE(secondKey, key);
  view.setPointSize(20);
  EXPECT_EQ(view.pointSize(), 20);
  EXPECT_NE(shot(), second);
  SubtitleStyle italic = baseStyle();
  italic.italic = true;
  const qint64 sizedKey = view.textPicture().cacheKey();
  view.applyStyle(italic);
  EXPECT_NE(view.textPicture().cacheKey(), sizedKey);

  // No text: nothing over the video.
  view.setDisplayText("");
  EXPECT_FALSE(meanFill(shot(), QRect(0, 0, 640, 360)).isValid());
}

// A damaged or hostile file: one cue of a single 1 MB line. The view shows it at once, the
// line filling the area's width, with memory to spare. Measuring and outlining every letter
// took 10 to 25 s and 1.6 GB.
TEST_F(SubtitleViewTest, AOneMegabyteLineShowsAtOnceWithBoundedMemory) {
  QByteArray line;
  line.reserve(1 << 20);
  while (line.size() < (1 << 20)) line += "endless words without a break ";
  const QString srt = test::makeTempFolder("long") + "/long.srt";
  ASSERT_TRUE(test::writeFile(srt, "1\r\n00:00:01,000 --> 00:00:09,000\r\n" + line + "\r\n\r\n"));
  SubtitleCues cues;
  ASSERT_TRUE(cues.load(srt));
  SubtitleDisplay display;
  display.setActive(true);

  QWidget video;
  video.resize(1280, 720);
  SubtitleView view(&video);
  view.place(subtitleAreaFor(1280, 720, false));
  view.applyStyle(baseStyle());
  video.show();
  QImage screen(video.size(), QImage::Format_ARGB32);

  ASSERT_TRUE(test::markPeakMemory());
  const qint64 resident = test::residentMiB("VmRSS");
  QElapsedTimer clock;
  clock.start();
  const DisplayUpdate update = display.step(cues, 1, true, false, kDefaultFontSizePreset);
  ASSERT_TRUE(update.textChanged);
  view.setPointSize(update.fontSize);
  view.setDisplayText(update.text);
  screen.fill(Qt::black);
  video.render(&screen, QPoint(), QRegion(), QWidget::DrawChildren);  // the paint
  for (int second = 2; second < 9; ++second) {                        // the ticks while it shows
    const DisplayUpdate tick = display.step(cues, second, true, false, kDefaultFontSizePreset);
    EXPECT_FALSE(tick.textChanged);
    video.render(&screen, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_LT(test::peakGrowthMiB(resident), 64);

  const QImage shown = view.textPicture().convertToFormat(QImage::Format_ARGB32);
  const auto bands = rowBands(shown);
  ASSERT_EQ(bands.size(), 1u);  // the line (the blank line below it paints nothing)
  EXPECT_GE(paintedBox(shown).width(), view.width() - 2);  // across the whole area
}

}  // namespace
}  // namespace kv::subtitles
