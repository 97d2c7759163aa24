// Minimising to the notification area and back, offscreen: the window's steps run in order, the
// restore command shows only while minimised, the windows go and come back, with and without a
// tray host.
#include "app/startup/TrayControl.h"

#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPixmap>

#include <memory>

namespace kv::app {
namespace {

// A plain 16 by 16 filled picture, so that TrayControl is built with an icon that is not null; the
// colour carries no meaning.
QIcon trayIcon() {
  QPixmap picture(16, 16);
  picture.fill(Qt::darkCyan);
  return QIcon(picture);
}

// The parameter is what the tray availability check answers. With true, minimising hides the
// windows into the notification area. With false, the windows are minimised in place.
class TrayControlTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    kv::test::guiApp();
    tray_ = std::make_unique<TrayControl>(trayIcon());
    // GetParam is static in the test base, so the lambda needs no capture and reads the current
    // parameter each time TrayControl asks.
    tray_->setTrayAvailability([] { return GetParam(); });
    // The four callbacks fill their slots in order. Each records its own name in steps_, so the
    // tests can compare the exact sequence TrayControl ran.
    tray_->setCallbacks({[this] { steps_ << QStringLiteral("leaveFullScreen"); },
                         [this] { steps_ << QStringLiteral("hideToolTip"); },
                         [this] { steps_ << QStringLiteral("suspendHotKeys"); },
                         [this] { steps_ << QStringLiteral("applyHotKeys"); }});
    // The windows are shown before they are handed to setWindows. unshown_ is registered but never
    // shown, which checks that restoring leaves a closed window closed.
    main_.setObjectName(QStringLiteral("Form1"));
    panel_.setObjectName(QStringLiteral("Form2"));
    main_.show();
    panel_.show();
    tray_->setWindows({&main_, &panel_, &unshown_});
  }
  static bool inTray() { return GetParam(); }

  bool commandShown() const {
    return tray_->restoreCommand()->isVisible() && tray_->separator()->isVisible();
  }
  bool commandHidden() const {
    return !tray_->restoreCommand()->isVisible() && !tray_->separator()->isVisible();
  }
  // What counts as gone depends on the host: hidden when in the tray, only minimised when there is
  // no tray.
  bool away(const QWidget& w) const { return inTray() ? !w.isVisible() : w.isMinimized(); }
  // Back means both visible and no longer minimised; either alone would pass a half-restored
  // window.
  bool back(const QWidget& w) const { return w.isVisible() && !w.isMinimized(); }

  QStringList steps_;
  QWidget main_;
  QWidget panel_;
  QWidget unshown_;  // a window that was not open when minimising
  std::unique_ptr<TrayControl> tray_;
};

// The order minimise must follow; applyHotKeys only comes later, on restore.
const QStringList kMinimiseSteps{QStringLiteral("leaveFullScreen"), QStringLiteral("hideToolTip"),
                                 QStringLiteral("suspendHotKeys")};

TEST_P(TrayControlTest, MinimiseAndRestoreThroughTheCommand) {
  EXPECT_TRUE(commandHidden());
  EXPECT_EQ(tray_->restoreCommand()->objectName(), QStringLiteral("RestoreMainForm"));
  tray_->setRestoreCaption(QStringLiteral("Restore main window"));
  EXPECT_EQ(tray_->restoreCommand()->text(), QStringLiteral("Restore main window"));
  // The separator sits directly above the command.
  const QList<QAction*> actions = tray_->menu()->actions();
  // indexOf gives -1 when the command is missing from the menu. The ASSERT_GE on 1 also keeps
  // actions[at - 1] in range.
  const qsizetype at = actions.indexOf(tray_->restoreCommand());
  ASSERT_GE(at, 1);
  EXPECT_EQ(actions[at - 1], tray_->separator());
  EXPECT_TRUE(tray_->separator()->isSeparator());

  tray_->minimize();
  EXPECT_EQ(steps_, kMinimiseSteps);
  EXPECT_TRUE(commandShown());
  EXPECT_TRUE(tray_->isMinimised());
  EXPECT_EQ(tray_->isInTray(), inTray());
  EXPECT_TRUE(away(main_));
  EXPECT_TRUE(away(panel_));

  tray_->minimize();  // pressed again while away: nothing runs twice
  EXPECT_EQ(steps_, kMinimiseSteps);

  tray_->restoreCommand()->trigger();
  EXPECT_EQ(steps_, kMinimiseSteps + QStringList{QStringLiteral("applyHotKeys")});
  EXPECT_TRUE(commandHidden());
  EXPECT_FALSE(tray_->isMinimised());
  EXPECT_TRUE(back(main_));
  EXPECT_TRUE(back(panel_));
  EXPECT_FALSE(unshown_.isVisible()) << "a window that was closed stays closed";

  tray_->restore();  // nothing to restore: hot keys are not applied twice
  EXPECT_EQ(steps_.count(QStringLiteral("applyHotKeys")), 1);
}

TEST_P(TrayControlTest, ActivatingTheIconRestores) {
  tray_->minimize();
  // A Context activation only opens the menu, so the state must stay minimised. Trigger and
  // DoubleClick are the activations that restore.
  emit tray_->icon().activated(QSystemTrayIcon::Context);  // opening the menu is not a restore
  EXPECT_TRUE(tray_->isMinimised());
  emit tray_->icon().activated(QSystemTrayIcon::Trigger);
  EXPECT_FALSE(tray_->isMinimised());
  EXPECT_TRUE(back(main_));
  EXPECT_EQ(steps_.count(QStringLiteral("applyHotKeys")), 1);
  // And the round trip works again.
  tray_->minimize();
  emit tray_->icon().activated(QSystemTrayIcon::DoubleClick);
  EXPECT_EQ(steps_.count(QStringLiteral("applyHotKeys")), 2);
  EXPECT_EQ(steps_.count(QStringLiteral("suspendHotKeys")), 2);
}

INSTANTIATE_TEST_SUITE_P(TrayHost, TrayControlTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "InTray" : "NoTrayHost"; });

// With no tray host the window stays minimised in the task bar. Restoring it from outside
// TrayControl must still end the minimised state, apply the hot keys once and hide the command.
// Only the fourth callback is filled here.
TEST(TrayControlNoHost, WindowManagerRestoringTheWindowBringsTheHotKeysBack) {
  kv::test::guiApp();
  TrayControl tray{trayIcon()};
  tray.setTrayAvailability([] { return false; });
  int applied = 0;
  tray.setCallbacks({{}, {}, {}, [&] { ++applied; }});
  QWidget main;
  main.show();
  tray.setWindows({&main});
  tray.minimize();
  ASSERT_TRUE(main.isMinimized());
  main.showNormal();  // as a task bar click would
  EXPECT_FALSE(tray.isMinimised());
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(tray.restoreCommand()->isVisible());
}

// The only registered window is destroyed while away; restore must still run to the end and clear
// the minimised state.
TEST(TrayControlNoHost, WindowsClosedMeanwhileAreSkipped) {
  kv::test::guiApp();
  TrayControl tray{trayIcon()};
  tray.setTrayAvailability([] { return true; });
  auto main = std::make_unique<QWidget>();
  main->show();
  tray.setWindows({main.get()});
  tray.minimize();
  main.reset();
  tray.restore();
  EXPECT_FALSE(tray.isMinimised());
}

}  // namespace
}  // namespace kv::app
