// The picture's arithmetic: presets, the OSD percentages, the aspect modes' rectangles, the
// digital zoom and its menu marks, and videobalance's values.
#include "video/PictureArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv::video {
namespace {

TEST(ColourPresets, TableAndUserPreset) {
  // Negative indexes and indexes past the table give an empty optional, not zeros.
  EXPECT_EQ(presetValues(0), (ColourValues{750, 10000, 10000, 0}));
  EXPECT_EQ(presetValues(3), (ColourValues{4000, 14000, 12888, 0}));
  EXPECT_EQ(presetValues(5), (ColourValues{1972, 10988, 0, 0}));
  for (int userOrUnknown : {-1, 6, 7, 100}) EXPECT_FALSE(presetValues(userOrUnknown));
}

TEST(ColourPresets, Announcements) {
  struct Case {
    Colour colour;
    int value;
    const char* text;
  };
  // Each value is shown as a percentage of its range's top, rounded half away from zero and padded
  // to two digits: brightness 750 of 10000 is 7.5, shown 08; contrast 10000 of the 14000 top is
  // 71.4, shown 71; hue -90 of 180 is -50.
  const Case cases[] = {{Colour::Brightness, 750, "Brightness: 08 %"},
                        {Colour::Contrast, 10000, "Contrast: 71 %"},
                        {Colour::Hue, -90, "HUE: -50 %"},
                        {Colour::Hue, 0, "HUE: 00 %"},
                        {Colour::Brightness, 10000, "Brightness: 100 %"},
                        {Colour::Saturation, 0, "Saturation: 00 %"},
                        {Colour::Brightness, 50, "Brightness: 01 %"}};  // 0.5 away from zero
  for (const Case& c : cases)
    EXPECT_EQ(colourAnnouncement(c.colour, c.value), QLatin1String(c.text));
  EXPECT_EQ(zoomAnnouncement(0), QStringLiteral("Digital Zoom: 100 %"));
  EXPECT_EQ(zoomAnnouncement(10), QStringLiteral("Digital Zoom: 110 %"));
  // Zoom steps add to 100 percent, yet step 99 is announced as 200.
  EXPECT_EQ(zoomAnnouncement(99), QStringLiteral("Digital Zoom: 200 %"));
  EXPECT_EQ(clampColour(Colour::Contrast, 20000), 14000);
  EXPECT_EQ(clampColour(Colour::Hue, -500), -180);
}

TEST(ColourPresets, NeutralValuesAreVideobalancesNeutral) {
  const BalanceProperties neutral = balanceFor({});
  EXPECT_DOUBLE_EQ(neutral.brightness, 0);
  EXPECT_DOUBLE_EQ(neutral.contrast, 1);
  EXPECT_DOUBLE_EQ(neutral.saturation, 1);
  EXPECT_DOUBLE_EQ(neutral.hue, 0);
  const BalanceProperties blackWhite = balanceFor(*presetValues(5));
  EXPECT_DOUBLE_EQ(blackWhite.saturation, 0);
  EXPECT_GT(blackWhite.brightness, 0);
  // The ends of the brightness and hue ranges land on videobalance's limits of -1 and 1.
  EXPECT_DOUBLE_EQ(balanceFor({0, 0, 0, -180}).brightness, -1);
  EXPECT_DOUBLE_EQ(balanceFor({10000, 20000, 20000, 180}).brightness, 1);
  EXPECT_DOUBLE_EQ(balanceFor({10000, 20000, 20000, 180}).hue, 1);
}

TEST(AspectModes, DestinationRectangles) {
  struct Case {
    int mode;
    QSize window;
    QPoint offset;
    QRect expected;
  };
  const double automatic = 720.0 / 576.0;
  // A 640 x 360 picture in a 640 x 480 window is centred at (480 - 360) / 2 = 60; a 640 x 480
  // picture in a 640 x 360 window overflows it by 60 above and below.
  const Case cases[] = {
      {2, {640, 480}, {}, {0, 60, 640, 360}},
      {1, {640, 360}, {}, {0, -60, 640, 480}},
      {1, {720, 405}, {}, {0, -67, 720, 540}},  // -135 / 2 truncates toward zero
      {0, {720, 576}, {}, {0, 0, 720, 576}},
      {3, {740, 400}, {}, {0, 0, 740, 400}},
      {4, {470, 300}, {30, -10}, {30, 40, 470, 200}},
      {7, {720, 576}, {}, {0, 0, 720, 576}},  // an unknown mode is automatic
  };
  // The offset moves the centred rectangle: 470 x 200 in a 300-high window sits at 50, and the
  // offset's 30 and -10 put it at (30, 40).
  for (const Case& c : cases) {
    const auto rect = destinationRect(aspectRatio(c.mode, automatic, 16, 9), c.window, c.offset);
    ASSERT_TRUE(rect) << c.mode;
    EXPECT_EQ(*rect, c.expected) << "mode " << c.mode;
  }
  // The user's 20 : 1 in a 600 x 400 window.
  EXPECT_EQ(destinationRect(aspectRatio(5, 1, 20, 1), {600, 400}, {}), QRect(0, 185, 600, 30));
  // A ratio that cannot be used leaves the picture where it was.
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_FALSE(destinationRect(bad, {600, 400}, {}));
  // A zero denominator in the user's ratio is refused like the bad ratios above.
  EXPECT_FALSE(destinationRect(aspectRatio(5, 1, 16, 0), {600, 400}, {}));
}

TEST(DigitalZoom, GrowsAboutTheCentreAndMarksItsItem) {
  const QRect picture(0, 60, 640, 360);
  EXPECT_EQ(zoomedRect(picture, {640, 480}, 0), picture);
  // Step 99 doubles the picture about its centre (320, 240): 1280 x 720, starting 640 to the left
  // of that centre and 360 above it.
  EXPECT_EQ(zoomedRect(picture, {640, 480}, 99), QRect(-320, -120, 1280, 720));
  struct Case {
    int zoom, tag;
  };
  // Menu marks round the zoom up to the next ten, with 10 and below marking 0 and 91 to 99 marking
  // 99.
  for (const Case c : {Case{0, 0}, Case{10, 0}, Case{11, 20}, Case{15, 20}, Case{20, 20},
                       Case{21, 30}, Case{90, 90}, Case{91, 99}, Case{99, 99}})
    EXPECT_EQ(zoomItemTag(c.zoom), c.tag) << c.zoom;
}

}  // namespace
}  // namespace kv::video
