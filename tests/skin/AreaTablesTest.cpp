/*
 * Checks the fixed tables and plain arithmetic behind the skinned windows, with no widgets
 * involved. It covers area-name lookup for each window kind and the names each control panel
 * layout needs. It also covers tooltip and popup positions, seek and DVD time conversion, the
 * volume view, and window placement from the screen size and the skin information file.
 */
#include "skin/AreaTables.h"
#include "skin/Placement.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace kv::skin;

TEST(AreaTables, NamesFindTheirRowsExactly) {
  using W = SkinWindowKind;
  const struct {
    W window;
    const char* name;
    AreaAction action;  // None with found == false: not in the table
    int arg;
    bool found, twin;
    const char* literal;
  } cases[] = {
      {W::ControlPanel, "+ 8 X", AreaAction::FastForward, 8, true, false, "+ 8 X"},
      {W::ControlPanel, "+ 8 X_U", AreaAction::FastForward, 8, true, true, "+ 8 X"},
      {W::ControlPanel, "- 32 X_U", AreaAction::FastBackward, 32, true, true, "- 32 X"},
      {W::ControlPanel, "Backward", AreaAction::FastBackward, 16, true, false, nullptr},
      {W::ControlPanel, "Panel", AreaAction::OpenPanel, 0, true, false, nullptr},
      {W::ControlPanel, "Panel_U", AreaAction::ClosePanel, 0, true, false, nullptr},
      {W::ControlPanel, "Close Panel", AreaAction::ClosePanel, 0, true, false, nullptr},
      {W::ControlPanel, "+10", AreaAction::NumberEntry, 10, true, false, nullptr},
      {W::ControlPanel, "Speed_U", AreaAction::None, 0, true, true, nullptr},
      {W::ControlPanel, "Next Audio_U", AreaAction::None, 0, false, false, nullptr},
      {W::ControlPanel, "play", AreaAction::None, 0, false, false, nullptr},
      {W::ControlPanel, "FullScreen", AreaAction::None, 0, false, false, nullptr},
      {W::Main, "AR2", AreaAction::AspectMode, 1, true, false, "4:3"},
      {W::Main, "AR6", AreaAction::CustomAspect, 5, true, false, nullptr},
      {W::Main, "Play", AreaAction::None, 0, false, false, nullptr},
      {W::Main, "Zoom +_U", AreaAction::None, 0, false, false, nullptr},
  };
  for (const auto& c : cases) {
    const auto match = findArea(c.window, QString::fromUtf8(c.name));
    ASSERT_EQ(match.has_value(), c.found) << c.name;
    if (!match) continue;
    EXPECT_EQ(match->def->action, c.action) << c.name;
    EXPECT_EQ(match->def->arg, c.arg) << c.name;
    EXPECT_EQ(match->advancedTwin, c.twin) << c.name;
    // A literal tooltip is used when the row has one. Otherwise the line callback gives the text,
    // and a tooltipLine of 0 gives no tooltip.
    EXPECT_EQ(tooltipText(*match->def, [](int line) { return QString::number(line); }),
              c.literal                      ? QString::fromUtf8(c.literal)
              : match->def->tooltipLine == 0 ? QString()
                                             : QString::number(match->def->tooltipLine))
        << c.name;
  }
}

TEST(AreaTables, LayoutsNameEveryAreaOnce) {
  QStringList plain = requiredAreaNames(SkinWindowKind::ControlPanel, false);
  const QStringList open = requiredAreaNames(SkinWindowKind::ControlPanel, true);
  EXPECT_TRUE(plain.contains("Panel") && !plain.contains("Panel_U") && !plain.contains("OSD"));
  EXPECT_TRUE(open.contains("Panel_U") && open.contains("Close Panel") && open.contains("+10") &&
              open.contains("Volume_U") && open.contains("Navigational_U") &&
              !open.contains("Play"));
  // removeDuplicates returning 0 proves that no name is repeated. The open list is copied because
  // it is const.
  EXPECT_EQ(plain.removeDuplicates(), 0);
  EXPECT_EQ(QStringList(open).removeDuplicates(), 0);
  // The closed layout and the open layout share no name.
  for (const QString& name : open) EXPECT_FALSE(plain.contains(name)) << name.toStdString();
}

TEST(AreaTables, TooltipsPopupsAndSeekArithmetic) {
  EXPECT_EQ(tooltipLines("Play@(Space)"), (QStringList{"Play", "(Space)"}));
  // The anchor is the cursor plus (8, 12).
  EXPECT_EQ(tooltipAnchor({100, 50}), QPoint(108, 62));
  // For the main window the popup point is the top-left (40, 420) minus (6, 18), giving (34, 402).
  EXPECT_EQ(popupPoint(SkinWindowKind::Main, QRect(QPoint(40, 420), QPoint(70, 440))),
            QPoint(34, 402));
  EXPECT_EQ(popupPoint(SkinWindowKind::ControlPanel, QRect(QPoint(40, 20), QPoint(70, 40))),
            QPoint(46, 28));

  // A two-hour DVD released at the middle jumps to 01:00:01.
  const DvdTime t = dvdSeekTime(100, 7200);
  EXPECT_EQ((std::tuple{t.hours, t.minutes, t.seconds}), (std::tuple{1, 0, 1}));
  const DvdTime late = dvdSeekTime(199, 7200);  // 7164 s = 01:59:24 -> 01:59:01
  EXPECT_EQ((std::tuple{late.hours, late.minutes}), (std::tuple{1, 59}));
  const struct {
    int position;
    std::int64_t duration, target;
  } seeks[] = {
      {1, 100, 0},  // 0.5 -> 0 (halves to even)
      {3, 100, 2},  // 1.5 -> 2
      {5, 100, 2},  // 2.5 -> 2
      {0, 123456, 0},
      {200, 123456, 123456},
      {137, 36'000'000'000LL, 24'660'000'000LL},  // one hour in 100 ns units
  };
  for (const auto& s : seeks) EXPECT_EQ(seekTarget(s.position, s.duration), s.target);

  const VolumeView muted = volumeView(70, true), sounding = volumeView(40, false);
  // When muted the mute button is not pressed and its text is "0". When sounding it is pressed
  // with "1", and the slider position is the volume.
  EXPECT_EQ((std::tuple{muted.position, muted.mutePressed, muted.muteText}),
            (std::tuple{70, false, QString("0")}));
  EXPECT_EQ((std::tuple{sounding.mutePressed, sounding.muteText}),
            (std::tuple{true, QString("1")}));
}

TEST(Placement, TableForScreensOverAndUnder800Pixels) {
  const struct {
    QRect screen;
    QRect main;
    QPoint panel;
  } cases[] = {
      {{0, 0, 1024, 768}, {212, 95, 600, 450}, {268, 553}},
      {{0, 0, 801, 600}, {100, 25, 600, 450}, {156, 483}},
      {{0, 0, 800, 600}, {125, 28, 550, 412}, {153, 446}},
      {{0, 0, 640, 480}, {45, -19, 550, 412}, {73, 399}},  // raised above the top edge
      {{1920, 100, 1920, 1080}, {1920 + 660, 100 + 225, 600, 450}, {1920 + 716, 100 + 683}},
  };
  for (const auto& c : cases) {
    const Placement p = placeWindows(c.screen, FormPos{});
    EXPECT_EQ(p.mainWindow, c.main) << c.screen.width();
    EXPECT_EQ(p.controlPanel, c.panel) << c.screen.width();
  }
}

TEST(Placement, SkinInformationFileGivesOffsetsAndColour) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("info"));
  kv::test::writeFile(folder + "/SkinInf.ini",
                      "[Panel]\r\nPanelColor=255\r\n[FormPos]\r\n1024LEFT=40\r\n800TOP=2\r\n"
                      "800LEFT=oops\r\n");
  const SkinInfo info = readSkinInfo(folder + "/SkinInf.ini");
  // The PanelColor value 255 becomes opaque 0xffff0000.
  EXPECT_EQ(info.panelArgb(), 0xffff0000u);  // red in the low byte
  EXPECT_EQ((std::tuple{info.formPos.left1024, info.formPos.top1024, info.formPos.left800,
                        info.formPos.top800}),
            (std::tuple{40, 8, 28, 2}));
  const Placement p = placeWindows({0, 0, 800, 600}, info.formPos);
  // These offsets replace the defaults, so the panel sits 2 pixels below the 412-pixel-high main
  // window at y 28.
  EXPECT_EQ(p.controlPanel, QPoint(125 + 28, 28 + 412 + 2));

  // A missing file gives default values rather than an error.
  const SkinInfo missing = readSkinInfo(folder + "/none.ini");
  EXPECT_EQ(missing.panelArgb(), 0xff000080u);  // navy
}
