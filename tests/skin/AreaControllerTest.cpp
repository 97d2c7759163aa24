// Area behaviour of the skinned windows on a shipped skin, in real offscreen windows.
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "skin/ThemeArchive.h"
#include "skin/widgets/AreaController.h"
#include "skin/widgets/PanelSettings.h"
#include "skin/widgets/SkinPictures.h"
#include "skin/widgets/SkinTooltip.h"
#include "skin/widgets/SkinWindow.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>

using namespace kv::skin;

namespace {

// Builds a left-button mouse event at a position on the widget and delivers it synchronously. A
// move carries no button, a press marks the left button as pressed and held, and a release marks
// it as changed with none held.
void mouse(QWidget& w, QEvent::Type type, QPoint pos) {
  const bool move = type == QEvent::MouseMove;
  QMouseEvent e(type, QPointF(pos), QPointF(w.mapToGlobal(pos)),
                move ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

class AreaControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "kv_skin_area_tests";
    static char* argv[] = {name, nullptr};
    // Only one QApplication is created for the whole suite, and only if none exists yet.
    if (!qApp) new QApplication(argc, argv);
    // The shipped theme is unpacked once into a temporary folder that every test of the suite
    // reads from.
    folder = new QString(kv::test::makeTempFolder(QStringLiteral("skin")));
    const QString package = kv::platform::joinPath(kv::platform::shippedDataFolder(),
                                                   QStringLiteral("Skins/标准界面.Theme"));
    ASSERT_TRUE(unpackTheme(package, *folder).ok());
  }
  void SetUp() override {
    // Each test loads fresh windows and puts them at fixed positions, so area rectangles map to
    // known global points.
    ASSERT_TRUE(panel.loadSkin(*folder + "/playmain.fsk"));
    ASSERT_TRUE(main.loadSkin(*folder + "/DisplayMain.fsk"));
    panel.move(100, 500);
    main.setGeometry(100, 40, 600, 450);
    panel.show();
    main.show();
    // Tooltip line numbers are answered with text containing '@', which the tooltip shows as two
    // lines.
    panelAreas.lineText = [](int line) { return QStringLiteral("line %1@second").arg(line); };
    // Both controllers add their commands to one shared list that the tests inspect.
    panelAreas.onCommand = [this](const AreaCommand& c) { commands << c; };
    mainAreas.onCommand = [this](const AreaCommand& c) { commands << c; };
  }
  // Press at one area, move to another, release there.
  void drag(SkinWindow& w, const QString& from, const QString& to) {
    const QRect a = w.surface().areaRect(from), b = w.surface().areaRect(to);
    // The first move tells the controller which area is under the mouse before the press arrives.
    mouse(w, QEvent::MouseMove, a.center());
    mouse(w, QEvent::MouseButtonPress, a.center());
    mouse(w, QEvent::MouseMove, b.center());
    mouse(w, QEvent::MouseButtonRelease, b.center());
  }
  static inline QString* folder = nullptr;
  SkinWindow panel, main;
  // The controllers are declared after the windows, so the windows are fully built when the
  // controllers take them.
  AreaController panelAreas{panel, SkinWindowKind::ControlPanel};
  AreaController mainAreas{main, SkinWindowKind::Main};
  QList<AreaCommand> commands;
};

}  // namespace

TEST_F(AreaControllerTest, TooltipShowsAtTheAnchorAndHidesOnLeave) {
  SkinTooltip& tip = SkinTooltip::instance();
  const QRect fast = panel.surface().areaRect("+ 8 X");
  mouse(panel, QEvent::MouseMove, fast.center());
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.lines(), QStringList{"+ 8 X"});
  // The tooltip is placed 8 pixels right of and 12 pixels below the cursor's global point, as
  // tooltipAnchor gives.
  EXPECT_EQ(tip.pos(), panel.mapToGlobal(fast.center()) + QPoint(8, 12));
  mouse(panel, QEvent::MouseMove, panel.surface().areaRect("Stop").center());
  EXPECT_EQ(tip.lines(), (QStringList{"line 5", "second"}));
  // The point (2, 140) is panel background, away from every area.
  mouse(panel, QEvent::MouseMove, QPoint(2, 140));  // background
  EXPECT_FALSE(tip.isVisible());
}

TEST_F(AreaControllerTest, ReleasesBecomeTheTablesCommands) {
  drag(panel, "+ 8 X", "+ 8 X");
  ASSERT_EQ(commands.size(), 1);
  EXPECT_EQ(commands[0].def->action, AreaAction::FastForward);
  EXPECT_EQ(commands[0].def->arg, 8);

  commands.clear();
  drag(panel, "Repeat", "Repeat");
  ASSERT_EQ(commands.size(), 1);
  const QRect repeat = panel.surface().areaRect("Repeat");
  // Control panel popups open 6 pixels right of and 8 pixels below the area's top-left corner.
  EXPECT_EQ(commands[0].popupAt, panel.mapToGlobal(repeat.topLeft() + QPoint(6, 8)));

  commands.clear();
  drag(main, "Capture", "Capture");
  ASSERT_EQ(commands.size(), 1);
  EXPECT_EQ(commands[0].def->action, AreaAction::PopupCaptureMenu);
  // Main window popups open 6 pixels left of and 18 pixels above the area's top-left corner.
  EXPECT_EQ(commands[0].popupAt,
            main.mapToGlobal(main.surface().areaRect("Capture").topLeft() + QPoint(-6, -18)));

  // The twin of the advanced layout runs the same command.
  commands.clear();
  // Layout 1 is the panel's advanced part, whose twin areas carry the _U suffix.
  panel.surface().setLayout(1);
  drag(panel, "Eject_U", "Eject_U");
  ASSERT_EQ(commands.size(), 1);
  EXPECT_EQ(commands[0].def->action, AreaAction::Eject);
  EXPECT_TRUE(commands[0].advancedTwin);
}

TEST_F(AreaControllerTest, SeekBarSeeksOnlyAfterAPressOnIt) {
  // The same seek rules are checked in both layouts, each with its own names for the bar and for
  // another area.
  for (int layout : {0, 1}) {
    SCOPED_TRACE(layout);
    panel.surface().setLayout(layout);
    const QString bar = layout ? "Navigational_U" : "Navigational";
    const QString other = layout ? "Play_U" : "Play";
    commands.clear();

    // From another area onto the bar: leaving the area clears the held flag.
    drag(panel, other, bar);
    EXPECT_TRUE(commands.isEmpty());
    // From the background onto the bar: nothing was held.
    const QRect r = panel.surface().areaRect(bar);
    mouse(panel, QEvent::MouseMove, QPoint(2, 140));
    mouse(panel, QEvent::MouseButtonPress, QPoint(2, 140));
    mouse(panel, QEvent::MouseMove, r.center());
    mouse(panel, QEvent::MouseButtonRelease, r.center());
    EXPECT_TRUE(commands.isEmpty());

    // A press on the bar itself seeks to where it is released.
    mouse(panel, QEvent::MouseMove, r.center());
    // The press is near the left edge and the release at the centre. The seek uses the release
    // point, about 100 on the 0 to 200 scale.
    mouse(panel, QEvent::MouseButtonPress, QPoint(r.left() + 1, r.center().y()));
    EXPECT_TRUE(panelAreas.sliderHeld());
    mouse(panel, QEvent::MouseMove, r.center());
    mouse(panel, QEvent::MouseButtonRelease, r.center());
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0].def->action, AreaAction::Seek);
    EXPECT_NEAR(commands[0].value, 100, 1);
    // The held flag is cleared once the release has sent the seek.
    EXPECT_FALSE(panelAreas.sliderHeld());
  }
}

TEST_F(AreaControllerTest, SkinPicturesLoadFromTheFolder) {
  const SkinPictures p = loadSkinPictures(*folder);
  EXPECT_FALSE(p.logo.isNull());
  EXPECT_FALSE(p.panelBackground.isNull());
  // The shipped theme has eight tree icons.
  EXPECT_EQ(p.treeIcons.size(), 8);
  // Icons take their place among those present.
  const QString partial = kv::test::makeTempFolder(QStringLiteral("icons"));
  // Only icons 2 and 5 are copied, so just those two load. The logo is absent, so its picture is
  // null.
  for (int digit : {2, 5})
    QFile::copy(*folder + QStringLiteral("/%1.bmp").arg(digit),
                partial + QStringLiteral("/%1.bmp").arg(digit));
  const SkinPictures some = loadSkinPictures(partial);
  EXPECT_EQ(some.treeIcons.size(), 2);
  EXPECT_TRUE(some.logo.isNull());
}

TEST_F(AreaControllerTest, AdvancedPartFollowsOpenPanelAcrossRestarts) {
  namespace keys = kv::settings::keys;
  // OpenPanel starts false, so the drag below must be what sets it.
  kv::settings::write(keys::player::OpenPanel, false);
  AdvancedPartKeeper keeper(panel);
  // The keeper now takes the panel's commands in place of the recorder, so the Panel area's
  // command reaches it.
  panelAreas.onCommand = [&](const AreaCommand& c) { keeper.handle(c); };
  drag(panel, "Panel", "Panel");
  EXPECT_EQ(panel.surface().layout(), 1);
  EXPECT_TRUE(kv::settings::read(keys::player::OpenPanel));

  // The next start: a new control panel opens its advanced part 500 ms after it is shown.
  SkinWindow next;
  ASSERT_TRUE(next.loadSkin(*folder + "/playmain.fsk"));
  AdvancedPartKeeper nextKeeper(next);
  QElapsedTimer clock;
  clock.start();
  next.show();
  EXPECT_EQ(next.surface().layout(), 0);
  while (next.surface().layout() == 0 && clock.elapsed() < 3000) QApplication::processEvents();
  EXPECT_EQ(next.surface().layout(), 1);
  // 20 ms of timer slack is allowed below the delay.
  EXPECT_GE(clock.elapsed(), AdvancedPartKeeper::kShowDelayMs - 20);

  drag(panel, "Close Panel", "Close Panel");
  EXPECT_EQ(panel.surface().layout(), 0);
  EXPECT_FALSE(kv::settings::read(keys::player::OpenPanel));
}

TEST_F(AreaControllerTest, DisabledTooltipsShowNothing) {
  namespace keys = kv::settings::keys;
  kv::settings::write(keys::start_set::DisableTooltips, true);
  // Each settings write is followed by applyTooltipSetting, which applies the stored value before
  // the next mouse move.
  applyTooltipSetting();
  mouse(panel, QEvent::MouseMove, panel.surface().areaRect("Play").center());
  EXPECT_FALSE(SkinTooltip::instance().isVisible());
  kv::settings::write(keys::start_set::DisableTooltips, false);
  applyTooltipSetting();
  mouse(panel, QEvent::MouseMove, panel.surface().areaRect("Stop").center());
  EXPECT_TRUE(SkinTooltip::instance().isVisible());
}

TEST_F(AreaControllerTest, FocusFollowsTheMouseOutsideFullScreen) {
  bool fullScreen = false;
  // Full-screen state is read through these lambdas, so changing the local variable changes how
  // the controllers behave during the test.
  mainAreas.isFullScreen = [&] { return fullScreen; };
  panelAreas.isFullScreen = [&] { return fullScreen; };
  const auto focusAfterMove = [](SkinWindow& w, QPoint pos) {
    mouse(w, QEvent::MouseMove, pos);
    // Processing events lets any queued focus change take effect before focusWidget is read.
    QApplication::processEvents();
    return QApplication::focusWidget();
  };
  EXPECT_EQ(focusAfterMove(main, main.surface().areaRect("AR2").center()), &main);
  EXPECT_EQ(focusAfterMove(panel, QPoint(2, 140)), &panel);  // the panel's background
  EXPECT_EQ(focusAfterMove(main, main.surface().areaRect("AR3").center()), &main);

  fullScreen = true;
  // In full screen, the panel background does not take focus. An area on the panel does, and an
  // area on the main window does not take it back.
  EXPECT_EQ(focusAfterMove(panel, QPoint(3, 140)), &main);  // background: no change
  EXPECT_EQ(focusAfterMove(panel, panel.surface().areaRect("Stop").center()), &panel);
  EXPECT_EQ(focusAfterMove(main, main.surface().areaRect("AR4").center()), &panel);
}
