/*
 * Hosts a SkinSurface on a plain widget and keeps an optional program widget laid over the skin's
 * Client area. The constructor creates the surface as a child of the window. placeClient runs
 * after each successful skin load, on every resize and on each layoutChanged signal from the
 * surface, so the client follows the area. PleaseWaitPopup reuses this class with tool-window
 * flags and centres itself over a widget or over the primary screen.
 */
#include "skin/widgets/SkinWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace kv::skin {

SkinWindow::SkinWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), surface_(new SkinSurface(this)) {
  // Qt skips erasing the background before each paint; the surface paints the window itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);  // focus follows the mouse onto skinned windows
  // Switching layouts can move or resize the Client area, so the client widget is placed again.
  connect(surface_, &SkinSurface::layoutChanged, this, [this] { placeClient(); });
}

Result<> SkinWindow::loadSkin(const QString& fskPath) {
  // A failed load returns its error unchanged and leaves the client widget where it was.
  if (Result<> loaded = surface_->load(fskPath); !loaded) return loaded;
  placeClient();
  update();
  return success();
}

void SkinWindow::setClientWidget(QWidget* widget) {
  client_ = widget;
  // Reparenting makes the widget a child of this window, so setGeometry works in the window's
  // coordinates.
  if (client_) client_->setParent(this);
  placeClient();
  if (client_) client_->show();
}

void SkinWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeClient();
}

void SkinWindow::placeClient() {
  if (!client_) return;
  const QRect r = surface_->clientRect();
  // A null rectangle means the skin has no Client area, and then the client fills the whole
  // window.
  client_->setGeometry(r.isNull() ? rect() : r);
}

PleaseWaitPopup::PleaseWaitPopup(QWidget* parent)
    : SkinWindow(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("PleaseWaitPopup"));
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void PleaseWaitPopup::setMessage(const QString& text) {
  surface().setAreaText(QStringLiteral("Message"), text);
}

void PleaseWaitPopup::popUp(QWidget* over) {
  QRect around;
  if (over)
    around = QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    around = screen->availableGeometry();
  // Moves the popup so that its centre meets the centre of the target rectangle.
  move(around.center() - rect().center());
  show();
  raise();
}

}  // namespace kv::skin
