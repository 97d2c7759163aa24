#include "navigation/widgets/CaptionView.h"

#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>

namespace kv::navigation {

CaptionView::CaptionView(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("Line21"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  setTextFormat(Qt::PlainText);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  hide();
}

void CaptionView::showCaptions(const QString& text, bool transparentBackground) {
  if (text.isEmpty()) {
    hide();
    return;
  }
  setText(text);
  setStyleSheet(transparentBackground
                    ? QStringLiteral("color: white; background: transparent; padding: 2px;")
                    : QStringLiteral("color: white; background: black; padding: 2px;"));
  if (transparentBackground) {
    auto* edge = new QGraphicsDropShadowEffect(this);
    edge->setOffset(1, 1);
    edge->setBlurRadius(2);
    edge->setColor(Qt::black);
    setGraphicsEffect(edge);
  } else {
    setGraphicsEffect(nullptr);
  }
  placeIn(video_);
  show();
  raise();
}

void CaptionView::placeIn(const QRect& video) {
  video_ = video;
  if (video.isEmpty()) return;
  // Caption rows are a 32-column grid over the middle 80% of the picture's width.
  QFont f = font();
  f.setPixelSize(std::max(10, video.height() / 20));
  setFont(f);
  adjustSize();
  const int x = video.left() + video.width() / 10;
  const int y = video.bottom() - video.height() / 12 - height();
  move(x, std::max(video.top(), y));
}

}  // namespace kv::navigation
