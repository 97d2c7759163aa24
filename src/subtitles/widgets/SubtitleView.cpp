/*
 * Shows the current subtitle over the video by painting a cached picture from
 * renderSubtitlePicture. The style, point-size and text setters change state only when the value
 * differs; they then mark the cache dirty and schedule a repaint. textPicture re-renders on the
 * next paint when the cache is dirty or its pixel size no longer matches the widget.
 */
#include "subtitles/widgets/SubtitleView.h"

#include "subtitles/widgets/SubtitleRenderer.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace kv::subtitles {

namespace {

// Compares every SubtitleStyle field by hand, so a field left out of this check would not trigger
// a repaint when it changes.
bool sameStyle(const SubtitleStyle& a, const SubtitleStyle& b) {
  return a.fontName == b.fontName && a.fontColor == b.fontColor && a.bold == b.bold &&
         a.italic == b.italic && a.outline == b.outline && a.antiAliased == b.antiAliased &&
         a.gradient == b.gradient && a.gradientDirection == b.gradientDirection &&
         a.gradientStart == b.gradientStart && a.gradientEnd == b.gradientEnd && a.align == b.align;
}

}  // namespace

SubtitleView::SubtitleView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CnAAText1"));
  // Mouse input passes to the widgets beneath, and no background is drawn, so only the letters
  // cover the video.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
}

void SubtitleView::applyStyle(const SubtitleStyle& style) {
  if (sameStyle(style, style_)) return;
  style_ = style;
  invalidate();
}

void SubtitleView::setPointSize(int points) {
  // Zero or negative sizes are ignored and the previous size is kept.
  if (points <= 0 || points == points_) return;
  points_ = points;
  invalidate();
}

void SubtitleView::setDisplayText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  invalidate();
}

void SubtitleView::place(const SubtitleArea& area) {
  // A size change raises resizeEvent, which marks the picture for re-rendering.
  setGeometry(area.x, area.y, area.width, area.height);
}

int SubtitleView::pixelSize() const {
  // Points to pixels at the logical DPI: 24 pt at 96 dpi gives 32 px, and never less than 1.
  return std::max(1, int(std::lround(points_ * logicalDpiY() / 72.0)));
}

const QImage& SubtitleView::textPicture() {
  const qreal ratio = devicePixelRatioF();
  // Also compares the device-pixel size, so a change of device pixel ratio re-renders even without
  // a resize.
  if (dirty_ || picture_.size() != (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1))) {
    picture_ = renderSubtitlePicture(text_, style_, pixelSize(), size(), ratio);
    dirty_ = false;
  }
  return picture_;
}

void SubtitleView::invalidate() {
  dirty_ = true;
  update();
}

void SubtitleView::paintEvent(QPaintEvent* event) {
  // Empty text paints nothing, and the picture is not built at all.
  if (text_.isEmpty()) return;
  const QImage& picture = textPicture();
  // Only the part the video repaint asks for: frames usually dirty the whole window, but the
  // OSD label and partial updates do not.
  const QRect dirty = event->rect();
  const qreal ratio = picture.devicePixelRatio();
  QPainter painter(this);
  // The source rectangle is in device pixels, so the dirty rectangle is scaled by the picture's
  // ratio.
  painter.drawImage(QRectF(dirty), picture,
                    QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
}

// Only marks the cache dirty; the picture is rebuilt at the next paint.
void SubtitleView::resizeEvent(QResizeEvent*) { dirty_ = true; }

}  // namespace kv::subtitles
