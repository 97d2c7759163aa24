// The OSD label drawn offscreen with the real dot-matrix fonts from the staged data folder: its
// colour, its dot pattern, its corner as the text changes, its font by full screen, its
// visibility.
#include "status/widgets/OsdFonts.h"
#include "status/widgets/OsdLabel.h"

#include "playback/PlayerState.h"
#include "status/OsdDisplay.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include "support/GuiTest.h"

namespace kv::status {
namespace {

class OsdLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::test::guiApp();
    registerOsdFonts();
  }

  static OsdLabelLook look(const QString& text, bool fullScreen, OsdColor color = {0, 255, 255},
                           bool visible = true) {
    return OsdLabelLook{text, osdFontFamily(fullScreen), kOsdFontPixelHeight, color, visible};
  }

  // The label alone over a transparent picture.
  static QImage draw(OsdLabel& label) {
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }
};

TEST_F(OsdLabelTest, RegistersBothFontsOnceAndSkipsBadFiles) {
  const QStringList families = registerOsdFonts();
  EXPECT_TRUE(families.contains("KorvaneMatrix")) << families.join(",").toStdString();
  EXPECT_TRUE(families.contains("KorvaneMatrixSmall")) << families.join(",").toStdString();
  EXPECT_EQ(registerOsdFonts(), families);
  const QStringList known = QFontDatabase::families();
  EXPECT_TRUE(known.contains("KorvaneMatrix"));
  EXPECT_TRUE(known.contains("KorvaneMatrixSmall"));

  const QString folder = test::makeTempFolder("badfonts");
  ASSERT_TRUE(test::writeFile(folder + "/Garbage.ttf", QByteArray(4096, '\x5a')));
  ASSERT_TRUE(test::writeFile(folder + "/Empty.ttf", QByteArray()));
  QByteArray cut = test::readFile(test::stageDir() + "/share/korvanedvd/fonts/KorvaneMatrix.ttf");
  ASSERT_GT(cut.size(), 1000);
  cut.truncate(200);  // the table directory survives, the tables do not
  ASSERT_TRUE(test::writeFile(folder + "/Cut.ttf", cut));
  for (const char* name : {"/Garbage.ttf", "/Empty.ttf", "/Cut.ttf", "/Missing.ttf"})
    EXPECT_TRUE(registerFontFile(folder + name).isEmpty()) << name;
}

TEST_F(OsdLabelTest, FontFollowsFullScreenAndIsOurs) {
  OsdLabel label;
  const QString text = "00:01:23";
  const struct {
    bool fullScreen;
    const char* family;
    int advance;  // pixels per character at 13 pixels
  } cases[] = {
      {true, "KorvaneMatrix", 12}, {false, "KorvaneMatrixSmall", 6}, {true, "KorvaneMatrix", 12}};
  for (const auto& c : cases) {
    label.apply(look(text, c.fullScreen));
    EXPECT_EQ(QFontInfo(label.font()).family(), c.family);
    EXPECT_EQ(label.font().pixelSize(), kOsdFontPixelHeight);
    EXPECT_EQ(label.width(), int(text.size()) * c.advance + OsdLabel::kShadowOffset) << c.family;
    EXPECT_EQ(label.size(), label.sizeHint());
  }
}

// "H" from the glyph table: seven rows on the baseline.
constexpr const char* kGlyphH[] = {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};

TEST_F(OsdLabelTest, DrawsTheDotPatternInTheChosenColourWithADarkShadow) {
  const struct {
    bool fullScreen;
    int pitch;  // pixels from one dot to the next
    OsdColor color;
  } cases[] = {
      {false, 1, osdColorFromSetting(kOsdDefaultColor)},
      {true, 2, {255, 0, 0}},
      {false, 1, {255, 255, 255}},
      {true, 2, {10, 200, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullScreen ? "KorvaneMatrix" : "KorvaneMatrixSmall");
    OsdLabel label;
    label.apply(look("H", c.fullScreen, c.color));
    const QImage image = draw(label);
    const QRgb wanted = qRgb(c.color.red, c.color.green, c.color.blue);
    const QRgb shadow = OsdLabel::shadowColor().rgb();

    // Crisp: every pixel is the colour, the shadow or clear.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qAlpha(p) == 0) continue;
        ASSERT_EQ(qAlpha(p), 255) << x << "," << y;
        ASSERT_TRUE(p == wanted || p == shadow) << x << "," << y << " " << std::hex << p;
        lit += p == wanted;
      }

    // The dots sit where the table puts them: the baseline row is at the font's ascent less
    // its one pixel of headroom and the dot itself.
    const int ascent = QFontMetrics(label.font()).ascent();
    const int top = ascent - 7 * c.pitch + (c.pitch - 1);
    int dots = 0;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        const bool on = kGlyphH[row][col] == '#';
        dots += on;
        const QRgb p = image.pixel(col * c.pitch, top + row * c.pitch);
        EXPECT_EQ(p == wanted, on) << "row " << row << " col " << col;
      }
    EXPECT_EQ(lit, dots);  // one pixel per dot at 13 pixels
  }
}

TEST_F(OsdLabelTest, RightCornersKeepTheirEdgeAsTheTextGrowsAndShrinks) {
  QWidget video;
  video.resize(800, 450);
  OsdLabel label(&video);
  const int panel = 180;
  label.apply(look("Play", false));
  label.placeIn(2, video.rect(), panel);
  for (const QString text : {"Play", "PlayBack Speed: 1.5 X", "00:00:07",
                             "Audio: English / 6 Channels", "Subtitle: 中文 / Français", "P"}) {
    for (bool fullScreen : {false, true}) {
      label.apply(look(text, fullScreen));
      EXPECT_EQ(label.geometry().right() + 1, 800 - panel - kOsdMargin) << text.toStdString();
      EXPECT_EQ(label.y(), kOsdMargin);
    }
  }

  label.placeIn(4, video.rect(), panel);
  label.apply(look("Pause", true));
  EXPECT_EQ(label.geometry().right() + 1, 800 - panel - kOsdMargin);
  EXPECT_EQ(label.geometry().bottom() + 1, 450 - kOsdMargin);

  // A corner outside 1..4 leaves the label where it is, also when its text changes later.
  const QPoint before = label.pos();
  for (int corner : {0, 5, -3}) {
    label.placeIn(corner, video.rect(), panel);
    EXPECT_EQ(label.pos(), before) << corner;
  }
  label.apply(look("Screen Normal", false));
  EXPECT_EQ(label.pos(), before);
}

TEST_F(OsdLabelTest, ShowsOnlyWhileVideoPlaysWithTheOsdOn) {
  QWidget video;
  video.resize(320, 180);
  video.setAttribute(Qt::WA_NoSystemBackground);
  OsdLabel label(&video);
  label.placeIn(1, video.rect(), 0);
  video.show();

  playback::PlayerState state;
  state.osdText = "Play";
  const struct {
    bool osdChecked, hasVideo, graphActive, shown;
  } cases[] = {
      {true, true, true, true},   {false, true, true, false},  // OSD switched off
      {true, false, true, false},                              // audio only
      {true, true, false, false},                              // nothing running
      {true, true, true, true},                                // back on: the message shows again
  };
  for (const auto& c : cases) {
    state.hasVideo = c.hasVideo;
    label.apply(
        osdLabelLook(state, OsdView{c.osdChecked, c.graphActive, false}, OsdSettings{1, 0x0000FF}));
    EXPECT_EQ(label.isVisible(), c.shown);

    // What the window shows: red dots over the clear video area only while shown.
    QImage shot(video.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    video.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    int red = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) red += shot.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red > 0, c.shown) << red;
  }
}

}  // namespace
}  // namespace kv::status
