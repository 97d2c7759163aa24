// Where and how the on-screen display label appears.
#include "status/OsdDisplay.h"

#include "playback/Transport.h"
#include "settings/SettingKeys.h"
#include "status/MainTick.h"
#include "status/TimerList.h"

#include "support/IdleEngine.h"

#include <gtest/gtest.h>

namespace kv::status {
namespace {

using namespace kv::playback;

// The cases trace placeOsdLabel with the 12-pixel margin: corner 2 sits at x = 800 - 180 panel -
// 96 label - 12 = 512 and y = 12, and corner 3 at y = 450 - 17 - 12 = 421. Corners 0, 5 and -1
// hand back the current position unchanged.
TEST(OsdDisplayTest, CornersOfTheVideoWindow) {
  const QRect video(0, 0, 800, 450);
  const int panel = 180;
  const QSize label(96, 17);
  const QPoint current(33, 44);
  const struct {
    int corner;
    QPoint expected;
  } cases[] = {
      {1, {12, 12}},
      {2, {800 - 180 - 96 - 12, 12}},
      {3, {12, 450 - 17 - 12}},
      {4, {800 - 180 - 96 - 12, 450 - 17 - 12}},
      {0, current},
      {5, current},
      {-1, current},
  };
  for (const auto& c : cases)
    EXPECT_EQ(placeOsdLabel(c.corner, video, panel, label, current), c.expected) << c.corner;

  // The video window's own offset moves the left corners and the top ones.
  EXPECT_EQ(placeOsdLabel(1, QRect(5, 7, 640, 360), 0, label, current), QPoint(17, 19));
}

TEST(OsdDisplayTest, RightCornerKeepsItsEdgeAsTheTextChanges) {
  const QRect video(0, 0, 1024, 576);
  const int panel = 200;
  // Each width gives x = 1024 - 200 - 12 - width, for example 201 for 611, so the label grows and
  // shrinks leftwards. The 40 after 611 checks that a shorter text moves the edge back.
  for (int width : {20, 96, 300, 611, 40}) {
    for (int corner : {2, 4}) {
      const QPoint at = placeOsdLabel(corner, video, panel, QSize(width, 17), {});
      EXPECT_EQ(at.x() + width, 1024 - panel - kOsdMargin) << width;
    }
  }
  // Without a side panel the edge is 12 pixels from the window's right side.
  EXPECT_EQ(placeOsdLabel(2, video, 0, QSize(50, 17), {}).x(), 1024 - 50 - 12);
}

// The setting keeps red in the low byte, green in the middle byte and blue in the top byte, so
// 0x123456 reads as red 0x56, green 0x34 and blue 0x12.
TEST(OsdDisplayTest, ColoursHoldRedInTheLowByte) {
  const struct {
    int setting;
    OsdColor color;
  } cases[] = {
      {0xFFFF00, {0, 255, 255}},  // aqua, the default
      {0x0000FF, {255, 0, 0}},   {0x00FF00, {0, 255, 0}},
      {0x800000, {0, 0, 128}},   {0x123456, {0x56, 0x34, 0x12}},
  };
  // Checking both directions on every case shows that the conversion round-trips.
  for (const auto& c : cases) {
    EXPECT_EQ(osdColorFromSetting(c.setting), c.color) << std::hex << c.setting;
    EXPECT_EQ(osdColorToSetting(c.color), c.setting) << std::hex << c.setting;
  }
  // The unused top byte of a hand-edited value does not leak into the colour.
  EXPECT_EQ(osdColorFromSetting(int(0x7F0000FFu)), (OsdColor{255, 0, 0}));
  // Components outside 0..255 are clamped rather than masked: 300 becomes 0xFF and not 0x2C, and
  // -4 becomes 0 and not 0xFC.
  EXPECT_EQ(osdColorToSetting({300, -4, 255}), 0xFF00FF);
}

// The font family depends only on full screen, even for a hidden label. Visibility needs the
// switch checked, video present and the graph active. The 0x0000FF setting gives red, and the
// height stays 13.
TEST(OsdDisplayTest, LabelLookFollowsScreenModeAndSwitch) {
  PlayerState s;
  s.osdText = QStringLiteral("00:01:02");
  s.hasVideo = true;
  const struct {
    bool checked, hasVideo, active, fullScreen;
    bool visible;
    const char* family;
  } cases[] = {
      {true, true, true, false, true, "KorvaneMatrixSmall"},
      {true, true, true, true, true, "KorvaneMatrix"},
      {false, true, true, true, false, "KorvaneMatrix"},
      {true, false, true, false, false, "KorvaneMatrixSmall"},  // audio only: never shown
      {true, true, false, false, false, "KorvaneMatrixSmall"},
  };
  for (const auto& c : cases) {
    s.hasVideo = c.hasVideo;
    const OsdLabelLook look =
        osdLabelLook(s, OsdView{c.checked, c.active, c.fullScreen}, OsdSettings{4, 0x0000FF});
    EXPECT_EQ(look.visible, c.visible);
    EXPECT_EQ(look.fontFamily, QLatin1String(c.family));
    EXPECT_EQ(look.fontPixelHeight, 13);
    EXPECT_EQ(look.color, (OsdColor{255, 0, 0}));
    EXPECT_EQ(look.text, s.osdText);
  }
}

// The colour goes into the slot of the chosen corner, index corner - 1, and the other slots stay
// zero. Corner 9 leaves all four slots at zero.
TEST(OsdDisplayTest, CornerPanelsShowTheChoice) {
  EXPECT_EQ(osdCornerPanelColors(2, 0x800000), (std::array<int, 4>{0, 0x800000, 0, 0}));
  EXPECT_EQ(osdCornerPanelColors(4, 0x123456), (std::array<int, 4>{0, 0, 0, 0x123456}));
  EXPECT_EQ(osdCornerPanelColors(9, 0x800000), (std::array<int, 4>{}));
}

// The inner scope closes the first store before the same file is reopened, so the second read sees
// what was written to disk. The colour {0x10, 0x20, 0x30} comes back as 0x302010, with red in the
// low byte.
TEST(OsdDisplayTest, ChoicesAreStoredInTheSettingsFile) {
  const QString name = QStringLiteral("OsdChoices.ini");
  {
    settings::TypedStore store(name);
    const OsdSettings defaults = readOsdSettings(store);
    EXPECT_EQ(defaults.corner, 1);
    EXPECT_EQ(defaults.color, 0xFFFF00);
    chooseOsdCorner(3, store);
    chooseOsdColor({0x10, 0x20, 0x30}, store);
    ASSERT_TRUE(store.close());
  }
  settings::TypedStore reopened(name);
  const OsdSettings read = readOsdSettings(reopened);
  EXPECT_EQ(read.corner, 3);
  EXPECT_EQ(read.color, 0x302010);
}

using kv::test::IdleEngine;

TEST(OsdDisplayTest, SwitchingBackOnShowsAnUnexpiredMessage) {
  PlayerState s;
  s.sourceKind = SourceKind::MediaFile;
  s.playState = PlayState::Playing;
  s.hasVideo = true;
  s.position = 75;
  IdleEngine engine;
  TimerList timers;
  PlayerStateMachine machine(s);
  kv::test::IdleSources sources;
  Transport transport(machine, engine, timers, sources);
  const OsdSettings settings;

  transport.postOsdMessage(QStringLiteral("Pause"));
  // The view is the OSD switched off, the graph active and a window that is not full screen.
  OsdView view{false, true, false};
  // The message posted while the switch is off stays held rather than being dropped.
  EXPECT_FALSE(osdLabelLook(s, view, settings).visible);
  view.osdChecked = true;
  OsdLabelLook look = osdLabelLook(s, view, settings);
  EXPECT_TRUE(look.visible);
  EXPECT_EQ(look.text, QStringLiteral("Pause"));

  // Once the message expires the next tick brings the time back.
  transport.endOsdMessage();
  StatusDisplays displays;
  MainTickInput in;
  in.graphActive = true;
  // The tick writes the time of the held position, 75 s = 00:01:15, into the OSD text.
  runMainTick(s, s, in, displays);
  EXPECT_EQ(osdLabelLook(s, view, settings).text, QStringLiteral("00:01:15"));
}

}  // namespace
}  // namespace kv::status
