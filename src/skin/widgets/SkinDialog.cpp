/*
 * Frames a QDialog with a skin surface that paints the frame and reports area releases. A release
 * on "Close" rejects the dialog, and the window title is mirrored into "Caption". One content
 * widget is kept over the skin's client area. loadSkin and setContent may come in either order:
 * whichever comes second gives the content the skin's client colour, and every resize places it
 * again.
 */
#include "skin/widgets/SkinDialog.h"

#include <QEvent>

namespace kv::skin {

namespace {
const QString kCaption = QStringLiteral("Caption");
const QString kClose = QStringLiteral("Close");
}  // namespace

SkinDialog::SkinDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), surface_(new SkinSurface(this)) {
  connect(surface_, &SkinSurface::areaUp, this, [this](const QString& name) {
    if (name == kClose) reject();
  });
}

Result<> SkinDialog::loadSkin(const QString& fskPath) {
  // A failed load returns before the title, content or geometry are touched.
  if (Result<> loaded = surface_->load(fskPath); !loaded) return loaded;
  surface_->setAreaText(kCaption, windowTitle());
  if (content_) {
    QPalette pal = content_->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(surface_->skinFile().clientColor));
    content_->setPalette(pal);
    content_->setAutoFillBackground(true);
  }
  placeContent();
  return success();
}

void SkinDialog::setContent(QWidget* content) {
  content_ = content;
  content_->setParent(this);
  if (surface_->isLoaded()) {
    QPalette pal = content_->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(surface_->skinFile().clientColor));
    content_->setPalette(pal);
    content_->setAutoFillBackground(true);
    // Room for the content's own size hint inside the frame.
    const QRect client = surface_->clientRect();
    // extra is the frame around the client area. For example, a 400x300 dialog with a 380x260
    // client adds 20x40 to the content's size hint.
    const QSize extra = size() - client.size();
    resize((content_->sizeHint() + extra).expandedTo(minimumSize()));
  }
  placeContent();
  content_->show();
}

void SkinDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeContent();
}

void SkinDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange) surface_->setAreaText(kCaption, windowTitle());
  QDialog::changeEvent(event);
}

void SkinDialog::placeContent() {
  if (!content_) return;
  const QRect r = surface_->clientRect();
  // When the skin has no client area, or none is loaded, clientRect is null and the content fills
  // the whole dialog.
  content_->setGeometry(r.isNull() ? rect() : r);
}

}  // namespace kv::skin
