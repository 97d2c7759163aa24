#include "marks/widgets/ThumbnailColumn.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace kv::marks {

namespace {
constexpr QSize kPanel(133, 100);
constexpr QSize kPicture(129, 81);
constexpr int kLeft = 11, kTop = 11, kGap = 12;
// The skin's default panel colour (0x800000 with red in the low byte).
const QColor kPanelColour(0, 0, 128);

QImage placeholder() {
  QImage image(kPicture, QImage::Format_RGB32);
  image.fill(QColor(40, 40, 40));
  return image;
}
}  // namespace

ThumbnailColumn::ThumbnailColumn(const QString& prefix, QWidget* parent)
    : QScrollArea(parent), prefix_(prefix), column_(new QWidget(this)) {
  setObjectName(prefix + QStringLiteral("ScrollBox"));
  setWidget(column_);
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  panels_.push_back(makePanel(1));
  setThumbnails({}, {}, QString());
}

ThumbnailColumn::Panel ThumbnailColumn::makePanel(int number) {
  Panel p;
  p.frame = new QFrame(column_);
  p.frame->setObjectName(prefix_ + QStringLiteral("Panel%1").arg(number));
  p.frame->setGeometry(kLeft, kTop + (number - 1) * (kPanel.height() + kGap), kPanel.width(),
                       kPanel.height());
  p.frame->setAutoFillBackground(true);
  p.picture = new QLabel(p.frame);
  p.picture->setObjectName(prefix_ + QStringLiteral("Image%1").arg(number));
  p.picture->setGeometry(QRect(QPoint(2, 2), kPicture));
  p.picture->setScaledContents(true);
  p.picture->setProperty("kvIndex", number - 1);
  p.picture->installEventFilter(this);
  p.label = new QLabel(p.frame);
  p.label->setObjectName(prefix_ + QStringLiteral("Label%1").arg(number));
  p.label->setGeometry(0, kPanel.height() - 16, kPanel.width(), 15);
  p.label->setAlignment(Qt::AlignCenter);
  p.label->setStyleSheet(QStringLiteral("color: white;"));
  p.frame->show();
  return p;
}

void ThumbnailColumn::setThumbnails(const std::vector<QImage>& pictures, const QStringList& labels,
                                    const QString& emptyLabel) {
  const int count = int(pictures.size());
  while (int(panels_.size()) < std::max(1, count))
    panels_.push_back(makePanel(int(panels_.size()) + 1));
  while (int(panels_.size()) > std::max(1, count)) {
    delete panels_.back().frame;
    panels_.pop_back();
  }
  for (int i = 0; i < int(panels_.size()); ++i) {
    Panel& p = panels_[std::size_t(i)];
    const bool filled = i < count;
    p.picture->setPixmap(QPixmap::fromImage(filled ? pictures[std::size_t(i)] : placeholder()));
    p.picture->setCursor(filled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    p.label->setText(filled ? labels.value(i) : emptyLabel);
    colour(i, false);
  }
  filled_ = count;
  column_->resize(kPanel.width() + 2 * kLeft,
                  kTop + int(panels_.size()) * (kPanel.height() + kGap));
}

void ThumbnailColumn::colour(int index, bool selected) {
  QPalette palette = panels_[std::size_t(index)].frame->palette();
  palette.setColor(QPalette::Window, selected ? kPanelColour : QColor(Qt::black));
  panels_[std::size_t(index)].frame->setPalette(palette);
}

void ThumbnailColumn::setSelected(int index) {
  for (int i = 0; i < int(panels_.size()); ++i) colour(i, i == index && i < filled_);
}

void ThumbnailColumn::scrollToEnd() {
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool ThumbnailColumn::eventFilter(QObject* watched, QEvent* event) {
  const QVariant index = watched->property("kvIndex");
  if (index.isValid() && index.toInt() < filled_) {
    if (event->type() == QEvent::MouseButtonPress) emit clicked(index.toInt());
    if (event->type() == QEvent::MouseButtonDblClick) emit doubleClicked(index.toInt());
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace kv::marks
