/*
 * Shows one shared borderless tooltip window that sizes itself to its lines and paints them in the
 * skin's colours. showText splits the text with tooltipLines and measures each line in the current
 * font. It then resizes the window, moves it to the caller's anchor and shows it above other
 * windows. paintEvent draws the background, a one-pixel border and the lines from top to bottom.
 * setStyle swaps colours and font; setActive(false) hides the tip, and after that every showText
 * call only hides it.
 */
#include "skin/widgets/SkinTooltip.h"

#include "skin/AreaTables.h"

#include <QPainter>

namespace kv::skin {

namespace {
constexpr int kPadding = 4;
}

SkinTooltip& SkinTooltip::instance() {
  // Allocated on the first call and never deleted, so the widget outlives every skinned window
  // that asks for it.
  static SkinTooltip* tip = new SkinTooltip;  // lives as long as the application
  return *tip;
}

SkinTooltip::SkinTooltip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("SkinTooltip"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Mouse events go to whatever lies under the tooltip, so hovering the tip does not take the
  // mouse away from the area beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont f(QStringLiteral("WenQuanYi Micro Hei"));
  f.setPixelSize(12);
  setFont(f);
}

void SkinTooltip::setStyle(const TooltipStyle& style, const QString& fontFamily, int fontPixels) {
  style_ = style;
  QFont f(fontFamily);
  // A zero or negative size falls back to 12 pixels, the size the constructor sets.
  f.setPixelSize(fontPixels > 0 ? fontPixels : 12);
  setFont(f);
  update();
}

void SkinTooltip::setActive(bool active) {
  active_ = active;
  if (!active) hideText();
}

void SkinTooltip::showText(const QString& text, const QPoint& globalAnchor) {
  // An inactive tip, or an empty text, hides any tip already shown instead of drawing an empty
  // box.
  if (!active_ || text.isEmpty()) {
    hideText();
    return;
  }
  lines_ = tooltipLines(text);
  const QFontMetrics fm(font());
  int width = 0;
  for (const QString& line : lines_) width = std::max(width, fm.horizontalAdvance(line));
  // Width is the widest line plus padding on both sides plus 2 for the border; for example, a
  // widest line of 100 px gives 110. Height is one font height per line plus top and bottom
  // padding; for example, 3 lines of 15 px give 53.
  resize(width + 2 * kPadding + 2, int(lines_.size()) * fm.height() + 2 * kPadding);
  move(globalAnchor);
  show();
  raise();
  update();
}

void SkinTooltip::hideText() {
  lines_.clear();
  hide();
}

void SkinTooltip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(style_.background));
  p.setPen(QColor::fromRgba(style_.border));
  // Shrunk by one pixel so that the right and bottom edges of the border fall inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(QColor::fromRgba(style_.text));
  const QFontMetrics fm(font());
  // The first baseline sits one ascent below the top padding; each later line moves down one font
  // height.
  int y = kPadding + fm.ascent();
  for (const QString& line : lines_) {
    p.drawText(kPadding + 1, y, line);
    y += fm.height();
  }
}

}  // namespace kv::skin
