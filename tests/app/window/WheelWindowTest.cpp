// The mouse wheel over the main window, turned as a user turns it (whole notches and the parts
// of a high-resolution wheel): the notch counter, each setting's action (chapters and the
// shuttle on the generated discA, the speed on a file), the side panel's pages scrolled while
// the panel is open or the wheel actions are off, and the focus that follows the pointer.
#include "MediaFixtures.h"
#include "WindowFixture.h"

#include "app/window/SidePanel.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace kv::app {
namespace {

using namespace kv::playback;
namespace keys = kv::settings::keys;

using test::waitFor;

// One wheel event over the video: `angle` units, negative towards the user.
void turnAngle(MainWindow& form1, int angle, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* video = form1.videoArea().video();
  const QPointF at(video->width() / 2.0, video->height() / 2.0);
  QWheelEvent e(at, video->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(video, &e);
}

// Notches down (> 0, towards the user) or up, in parts of `part` angle units.
void turn(MainWindow& form1, int notches, Qt::KeyboardModifiers modifiers = {}, int part = 120) {
  const int sign = notches > 0 ? -1 : 1;
  for (int total = std::abs(notches) * 120; total > 0; total -= part)
    turnAngle(form1, sign * std::min(part, total), modifiers);
}

class WheelWindows : public test::DvdWindowsFixture {
 protected:
  void SetUp() override {
    settings::mainSettings().eraseSection(QStringLiteral("Player"));
    settings::write(keys::player::AutoState, 2);
    settings::write(keys::start_set::UseWheel, true);
  }
  int counter() { return form1->wheelControl().notches().counter(); }
  PlayState playState() const { return core->state().playState; }
  void collapseSidePanel() { form1->videoArea().sidePanel()->setCollapsed(true); }
};

#ifdef KV_DVD_MEDIA_DIR
TEST_F(WheelWindows, TheCounterLetsEveryFourthNotchActOnTheChaptersAndTheShuttle) {
  startDiscA();
  key(Qt::Key_Return);  // title 1: chapters at 0, 2, 4 and 6 s
  ASSERT_TRUE(playingTitle(1));
  ASSERT_TRUE(waitFor([this] { return core->state().inMainTitle; }));
  collapseSidePanel();

  // Ctrl+wheel is the shuttle: down winds forward from normal playback, up comes back.
  turn(*form1, 4, Qt::ControlModifier);
  EXPECT_EQ(counter(), 4);
  EXPECT_EQ(playState(), PlayState::Playing);
  turn(*form1, 1, Qt::ControlModifier);  // the fifth
  EXPECT_EQ(playState(), PlayState::FastForward);
  turn(*form1, 3, Qt::ControlModifier | Qt::ShiftModifier);  // nothing, not even counted
  EXPECT_EQ(counter(), 1);
  turn(*form1, -3, Qt::ControlModifier);
  EXPECT_EQ(playState(), PlayState::FastForward);
  turn(*form1, -1, Qt::ControlModifier);
  EXPECT_EQ(playState(), PlayState::Playing);
  turn(*form1, -4, Qt::ControlModifier);
  EXPECT_EQ(playState(), PlayState::FastBackward);
  turn(*form1, 4, Qt::ControlModifier);
  EXPECT_EQ(playState(), PlayState::Playing);
  ASSERT_TRUE(waitFor([this] { return core->state().chapter == 1 && inDomain("title"); }));

  // The plain wheel skips chapters; a high-resolution wheel counts whole notches.
  turn(*form1, 3, {}, 40);
  EXPECT_EQ(counter(), 4);
  turnAngle(*form1, -60);  // half of the next notch: nothing yet
  EXPECT_EQ(counter(), 4);
  EXPECT_EQ(core->state().chapter, 1);
  turnAngle(*form1, -60);
  ASSERT_TRUE(waitFor([this] { return core->state().chapter == 2; }, 4000));
  turn(*form1, -4);
  EXPECT_TRUE(waitFor([this] { return core->state().chapter == 1; }, 4000));
}
#endif  // KV_DVD_MEDIA_DIR

TEST_F(WheelWindows, TheSpeedAndTheSidePanelsPagesFollowTheSettings) {
  start({playback::test::mediaFixture(QStringLiteral("long.mp4"))});
  form1->resize(800, 600);
  ASSERT_TRUE(waitFor([this] { return playState() == PlayState::Playing; }));
  ASSERT_TRUE(waitFor([this] { return core->graph().frames().last() != nullptr; }));
  // The capture page, long enough to scroll.
  for (int i = 0; i < 12; ++i) core->commands().run(QStringLiteral("CaptureImage_1"));
  core->commands().run(QStringLiteral("CaptureImage_2"));
  SidePanel* panel = form1->videoArea().sidePanel();
  ASSERT_EQ(panel->currentPage(), 2);
  ASSERT_GE(form1->videoArea().sidePanelWidth(), kSidePanelOpenWidth);
  auto* scroller = panel->page(2)->findChild<QAbstractScrollArea*>();
  ASSERT_NE(scroller, nullptr);
  QScrollBar* bar = scroller->verticalScrollBar();
  ASSERT_TRUE(waitFor([bar] { return bar->maximum() > 10 * bar->singleStep(); })) << bar->maximum();
  bar->setValue(0);

  // Open side panel: the plain wheel scrolls the page in view, the others do nothing.
  turn(*form1, 1);
  EXPECT_EQ(bar->value(), 5 * bar->singleStep());
  turn(*form1, -1);
  EXPECT_EQ(bar->value(), 0);
  turn(*form1, 6, Qt::ShiftModifier);
  turn(*form1, 6, Qt::ControlModifier);
  EXPECT_EQ(counter(), 0);
  EXPECT_EQ(core->state().speedPermille, 1000);
  EXPECT_EQ(bar->value(), 0);

  // Closed: Shift+wheel is the speed, up and down (the one default for both directions).
  panel->setCollapsed(true);
  turn(*form1, 5, Qt::ShiftModifier);
  EXPECT_EQ(core->state().speedPermille, 1100);
  EXPECT_EQ(core->transport().menus().speedPermille, 1100);  // the ticked speed item
  turn(*form1, -4, Qt::ShiftModifier);
  EXPECT_EQ(core->state().speedPermille, 1000);
  // The settings are read at every notch: the plain wheel as the speed now.
  settings::write(keys::player::Wheel, 2);
  turn(*form1, 4);
  EXPECT_EQ(core->state().speedPermille, 1100);
  EXPECT_EQ(bar->value(), 0);

  // Wheel actions off: the plain wheel scrolls even the narrow panel's page; nothing else acts.
  settings::write(keys::start_set::UseWheel, false);
  turn(*form1, 2);
  EXPECT_EQ(bar->value(), 10 * bar->singleStep());
  turn(*form1, 8, Qt::ShiftModifier);
  turn(*form1, 8, Qt::ControlModifier);
  EXPECT_EQ(core->state().speedPermille, 1100);
  EXPECT_EQ(playState(), PlayState::Playing);
  // On a page that does not scroll nothing moves.
  core->commands().run(QStringLiteral("VideoPanel"));
  turn(*form1, 2);
  EXPECT_EQ(bar->value(), 10 * bar->singleStep());
}

TEST_F(WheelWindows, ThePointerOverTheMainWindowGivesItTheFocusOutsideFullScreen) {
  start();
  QWidget other;
  other.setObjectName(QStringLiteral("AnotherWindow"));
  other.resize(200, 100);
  const auto moveOver = [this](QWidget* w) {
    const QPointF at(10, 10);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  };
  const auto otherInFront = [&other] {
    other.show();
    other.activateWindow();
    return waitFor([&other] { return other.isActiveWindow(); });
  };
  for (QWidget* w : {static_cast<QWidget*>(form1->videoArea().video()),
                     static_cast<QWidget*>(form1->videoArea().sidePanel()),
                     static_cast<QWidget*>(form1.get())}) {
    ASSERT_TRUE(otherInFront());
    moveOver(w);
    EXPECT_TRUE(waitFor([this] { return form1->isActiveWindow(); }))
        << w->objectName().toStdString();
  }
  form1->toggleFullScreen();
  ASSERT_TRUE(otherInFront());
  moveOver(form1->videoArea().video());
  waitFor([] { return false; }, 200);
  EXPECT_TRUE(other.isActiveWindow());
  form1->toggleFullScreen();
}

}  // namespace
}  // namespace kv::app
