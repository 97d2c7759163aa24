#include "app/window/WheelControl.h"

#include "app/window/SidePanel.h"
#include "app/window/VideoArea.h"
#include "core/PlayerCore.h"
#include "playback/TransportTables.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace kv::app {

using playback::PlayState;

namespace {
// The side panel's pages the wheel scrolls: bookmarks and captures.
constexpr int kBookmarkPage = 1;
constexpr int kCapturePage = 2;
constexpr int kScrollSteps = 5;  // scroll-bar steps per notch
}  // namespace

WheelControl::WheelControl(core::PlayerCore& core, QWidget& window, VideoArea& area,
                           std::function<bool()> fullScreen)
    : QObject(&window),
      core_(core),
      window_(window),
      area_(area),
      fullScreen_(std::move(fullScreen)) {
  // The pointer over the background, the idle picture, the side panel or the video.
  for (QWidget* w : {&window, static_cast<QWidget*>(&area), static_cast<QWidget*>(area.logo()),
                     static_cast<QWidget*>(area.sidePanel()), static_cast<QWidget*>(area.video())})
    w->installEventFilter(this);
}

bool WheelControl::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The wheel over the video, the idle picture, the side panel's frame and the area is taken
  // where it lands: in full screen the area is a window of its own, and a wheel event that did
  // not come from the system (a synthetic one) does not travel up to the main window.
  if (type == QEvent::Wheel && watched != &window_) {
    wheel(static_cast<QWheelEvent*>(event));
    return true;
  }
  // Not over a dialog the player waits on, nor while a menu is open.
  if ((type == QEvent::Enter || type == QEvent::MouseMove) && !fullScreen_() &&
      !window_.isActiveWindow() && window_.isVisible() && !QApplication::activeModalWidget() &&
      !QApplication::activePopupWidget())
    window_.activateWindow();
  return QObject::eventFilter(watched, event);
}

void WheelControl::wheel(QWheelEvent* event) {
  // Alt turns a vertical wheel into a horizontal one in Qt; Alt plays no part here.
  const QPoint angle = event->angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  const int notches = notches_.addAngle(delta);
  const Qt::KeyboardModifiers m = event->modifiers();
  for (int i = 0; i < std::abs(notches); ++i)
    notch(notches < 0, m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier));
  event->accept();
}

void WheelControl::notch(bool down, bool ctrl, bool shift) {
  const bool panelOpen = area_.sidePanelWidth() >= kSidePanelOpenWidth;
  const input::WheelStep step =
      notches_.notch({down, ctrl, shift}, input::readWheelSettings(), panelOpen);
  if (step.kind == input::WheelStep::Act) act(step.action, step.down);
  if (step.kind == input::WheelStep::ScrollPage) scrollPage(step.down);
}

void WheelControl::act(input::WheelAction action, bool down) {
  input::CommandRegistry& commands = core_.commands();
  switch (action) {
    case input::WheelAction::Chapter:
      commands.run(down ? QStringLiteral("NextChapter1") : QStringLiteral("PreviousChapter1"));
      break;
    case input::WheelAction::Shuttle: shuttle(down); break;
    case input::WheelAction::Speed:  // as the control panel's "Speed Up" and "Speed Down"
      commands.run(down ? QStringLiteral("SpeedUp") : QStringLiteral("SpeedDown"));
      break;
  }
}

void WheelControl::shuttle(bool down) {
  const playback::PlayerState& s = core_.state();
  const input::Winding winding = s.playState == PlayState::Playing        ? input::Winding::Normal
                                 : s.playState == PlayState::FastBackward ? input::Winding::Backward
                                 : s.playState == PlayState::FastForward  ? input::Winding::Forward
                                                                          : input::Winding::Other;
  const input::ShuttleMove move = input::shuttleMove(winding, down);
  if (move == input::ShuttleMove::NormalPlay) {
    core_.commands().run(QStringLiteral("Play1"));
    return;
  }
  if (move == input::ShuttleMove::Nothing) return;
  // The rate item of the rate in force in that direction (8 X until another is chosen).
  const bool forward = move == input::ShuttleMove::ScanForward;
  const int tag = int(std::lround((forward ? s.forwardRate : s.backwardRate) * 10.0));
  for (const playback::FastScanItem& item : playback::fastScanItems())
    if (item.tag == tag) {
      core_.commands().run(QString::fromLatin1(forward ? item.forwardName : item.backwardName));
      return;
    }
}

void WheelControl::scrollPage(bool down) {
  SidePanel* panel = area_.sidePanel();
  const int page = panel->currentPage();
  if (page != kBookmarkPage && page != kCapturePage) return;
  auto* scroller = panel->page(page)->findChild<QAbstractScrollArea*>();
  if (!scroller) return;
  QScrollBar* bar = scroller->verticalScrollBar();
  bar->setValue(bar->value() + (down ? 1 : -1) * kScrollSteps * bar->singleStep());
}

}  // namespace kv::app
