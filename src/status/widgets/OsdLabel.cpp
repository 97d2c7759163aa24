/*
 * Draws one line of text with a dark shadow in a transparent, click-through child widget. apply
 * takes a look, sizes the widget to its text, re-places it by the stored corner, and drops the
 * cached pixmap when the text, font or colour changed. placeIn remembers the corner so later
 * applies reuse it. paintEvent renders shadow and text once into a pixmap at the screen's pixel
 * ratio, then only copies it.
 */
#include "status/widgets/OsdLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace kv::status {

OsdLabel::OsdLabel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VrMatrix1"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  apply(OsdLabelLook{QString(), osdFontFamily(false), kOsdFontPixelHeight,
                     osdColorFromSetting(kOsdDefaultColor), false});
}

void OsdLabel::apply(const OsdLabelLook& look) {
  QFont f(look.fontFamily);
  f.setPixelSize(look.fontPixelHeight > 0 ? look.fontPixelHeight : kOsdFontPixelHeight);
  // The dot fonts lie on whole pixels at their design size; hinting would only move dots.
  f.setHintingPreference(QFont::PreferNoHinting);
  const QColor c(look.color.red, look.color.green, look.color.blue);
  // Compared before the fields are overwritten; a change of visibility or placement alone keeps
  // the cached pixmap.
  const bool changed = look.text != text_ || f != font() || c != color_;
  text_ = look.text;
  color_ = c;
  setFont(f);
  // Resized before placing, because the placement is computed from size().
  resize(sizeHint());
  if (placement_) placeIn(placement_->corner, placement_->video, placement_->sidePanelWidth);
  setVisible(look.visible);
  if (changed) {
    rendered_ = QPixmap();
    update();
  }
}

void OsdLabel::placeIn(int corner, const QRect& video, int sidePanelWidth) {
  placement_ = Placement{corner, video, sidePanelWidth};
  move(placeOsdLabel(corner, video, sidePanelWidth, size(), pos()));
}

QSize OsdLabel::sizeHint() const {
  const QFontMetrics fm(font());
  // Example: text 40 px wide with a 12 px line height gives 41 x 13, leaving room for the shadow
  // one pixel right and down.
  return {fm.horizontalAdvance(text_) + kShadowOffset, fm.height() + kShadowOffset};
}

void OsdLabel::paintEvent(QPaintEvent*) {
  if (text_.isEmpty()) return;
  // The label lies over the picture and is painted again with every frame: its text is laid
  // out and drawn once, then copied.
  const qreal ratio = devicePixelRatioF();
  // A new size or device pixel ratio also forces a redraw, since the pixmap is sized in device
  // pixels.
  if (rendered_.isNull() || rendered_.size() != size() * ratio) {
    QPixmap text(size() * ratio);
    text.setDevicePixelRatio(ratio);
    text.fill(Qt::transparent);
    QPainter p(&text);
    p.setFont(font());
    const int baseline = QFontMetrics(font()).ascent();
    p.setPen(shadowColor());
    // Shadow first, so the coloured text is drawn over it.
    p.drawText(QPoint(kShadowOffset, baseline + kShadowOffset), text_);
    p.setPen(color_);
    p.drawText(QPoint(0, baseline), text_);
    p.end();
    rendered_ = text;
  }
  QPainter(this).drawPixmap(0, 0, rendered_);
}

}  // namespace kv::status
