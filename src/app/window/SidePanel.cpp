/*
 * Builds the panel docked beside the video: an 8-pixel size bar on its left edge, then a page
 * chooser over a stack of six captioned pages. The chooser's index drives the stack, and a change
 * is stored in the settings and reported through onPageShown. A press on the bar records the start
 * x and width; each move derives a new open width and reports it through onWidthChanged. A release
 * that followed no width change and lands on the hot spot toggles the collapse instead. Subsystems
 * add page content later through setPageContent, which replaces the page's trailing stretch.
 */
#include "app/window/SidePanel.h"

#include "settings/SettingKeys.h"

#include <algorithm>
#include <cstdlib>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::app {

namespace keys = kv::settings::keys;

namespace {
// Object names of the six pages, in page order.
constexpr std::array<const char*, kSidePanelPages> kPageNames = {
    "ChapterPage",      "BookmarkPage",     "CapturePage",
    "VideoEffectsPage", "AudioEffectsPage", "PlaylistPage"};
}  // namespace

SidePanel::SidePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RzSizePanel1"));
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  // The extra left margin keeps the chooser and the pages clear of the size bar that paintEvent
  // draws over x 0..7.
  layout->setContentsMargins(kSizeBarWidth + 2, 4, 4, 4);
  layout->setSpacing(4);
  chooser_ = new QComboBox(this);
  chooser_->setObjectName(QStringLiteral("PanelCombobox"));
  layout->addWidget(chooser_);
  notebook_ = new QStackedWidget(this);
  notebook_->setObjectName(QStringLiteral("spSkinNotebook1"));
  layout->addWidget(notebook_, 1);
  for (int i = 0; i < kSidePanelPages; ++i) {
    auto* page = new QFrame(notebook_);
    page->setObjectName(QString::fromLatin1(kPageNames[size_t(i)]));
    page->setFrameShape(QFrame::StyledPanel);
    auto* pageLayout = new QVBoxLayout(page);
    captions_[size_t(i)] = new QLabel(page);
    captions_[size_t(i)]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pageLayout->addWidget(captions_[size_t(i)]);
    pageLayout->addStretch(1);
    notebook_->addWidget(page);
    // One empty item per page, so chooser index i always matches stack page i; setPageCaptions
    // fills in the texts later.
    chooser_->addItem(QString());
  }
  const int stored = kv::settings::read(keys::left_panel::PageIndex);
  // A stored index outside 0..5, for example -1 or 7, falls back to the first page.
  const int start = stored >= 0 && stored < kSidePanelPages ? stored : 0;
  notebook_->setCurrentIndex(start);
  chooser_->setCurrentIndex(start);
  // Connected only after the start page is set, so the start-up selection neither writes the
  // setting back nor runs onPageShown.
  connect(chooser_, &QComboBox::currentIndexChanged, this, &SidePanel::chooserChanged);
  setPalette(QPalette(QColor(0x20, 0x24, 0x2a)));
  setMouseTracking(true);
}

bool SidePanel::onHotSpot(const QPoint& pos) const {
  // With the panel 400 pixels high, the hot spot covers y 176..224 of the bar.
  return pos.x() < kSizeBarWidth && std::abs(pos.y() - height() / 2) <= kHotSpotHeight / 2;
}

void SidePanel::setCollapsed(bool collapsed) {
  if (collapsed == collapsed_) return;
  collapsed_ = collapsed;
  chooser_->setVisible(!collapsed_);
  notebook_->setVisible(!collapsed_);
  if (onWidthChanged) onWidthChanged();
}

void SidePanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || event->position().x() >= kSizeBarWidth)
    return QWidget::mousePressEvent(event);
  dragging_ = true;
  dragged_ = false;
  pressX_ = event->globalPosition().toPoint().x();
  // Taken even while collapsed; mouseMoveEvent then ignores the drag, so the press can only end as
  // a click.
  widthAtPress_ = openWidth_;
}

void SidePanel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // A pointing hand over the hot spot and a resize arrow over the rest of the bar tell a click
  // from a drag.
  setCursor(pos.x() < kSizeBarWidth ? (onHotSpot(pos) ? Qt::PointingHandCursor : Qt::SizeHorCursor)
                                    : Qt::ArrowCursor);
  if (!dragging_ || collapsed_) return;
  // The bar follows the mouse: moving it right by n pixels makes the panel n pixels narrower.
  const int moved = event->globalPosition().toPoint().x() - pressX_;
  // Worked example: a press at width 200 followed by a move 30 pixels right gives 170; a move 400
  // pixels left is capped at 480. The floor is 17, the collapsed width plus the bar.
  const int width =
      std::clamp(widthAtPress_ - moved, kSidePanelCollapsedWidth + kSizeBarWidth, 480);
  // A move that leaves the width unchanged keeps dragged_ false, so the release can still count as
  // a click.
  if (width == openWidth_) return;
  dragged_ = true;
  openWidth_ = width;
  if (onWidthChanged) onWidthChanged();
}

void SidePanel::mouseReleaseEvent(QMouseEvent* event) {
  // The collapse toggles only when the press began on the bar, no width change followed, and the
  // release is on the hot spot.
  if (dragging_ && !dragged_ && onHotSpot(event->position().toPoint())) setCollapsed(!collapsed_);
  dragging_ = false;
}

void SidePanel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The size bar, a shade darker than the panel, and the hot spot's grip.
  QPainter p(this);
  p.fillRect(QRect(0, 0, kSizeBarWidth, height()), palette().color(QPalette::Window).darker(130));
  p.setPen(palette().color(QPalette::WindowText));
  const int top = height() / 2 - kHotSpotHeight / 2;
  // Dots every 5 pixels down the middle of the bar; with a hot spot 48 pixels high, that gives
  // eight dots.
  for (int y = top + 6; y < top + kHotSpotHeight - 4; y += 5) p.drawPoint(kSizeBarWidth / 2, y);
}

void SidePanel::setPageCaptions(const std::array<QString, kSidePanelPages>& captions) {
  // Refilling the chooser must not count as a page change.
  const QSignalBlocker block(chooser_);
  for (int i = 0; i < kSidePanelPages; ++i) {
    chooser_->setItemText(i, captions[size_t(i)]);
    captions_[size_t(i)]->setText(captions[size_t(i)]);
  }
}

void SidePanel::selectPage(int index) {
  if (index < 0 || index >= kSidePanelPages) return;
  if (chooser_->currentIndex() != index) chooser_->setCurrentIndex(index);  // runs chooserChanged
}

void SidePanel::chooserChanged(int index) {
  // Index -1 comes from a chooser with no current item and is ignored.
  if (index < 0 || index == notebook_->currentIndex()) return;
  notebook_->setCurrentIndex(index);
  kv::settings::write(keys::left_panel::PageIndex, index);
  if (onPageShown) onPageShown(index);
}

void SidePanel::setColors(unsigned background, unsigned text, unsigned border) {
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor::fromRgba(background));
  p.setColor(QPalette::Base, QColor::fromRgba(background).darker(115));
  p.setColor(QPalette::WindowText, QColor::fromRgba(text));
  p.setColor(QPalette::Text, QColor::fromRgba(text));
  p.setColor(QPalette::ButtonText, QColor::fromRgba(text));
  p.setColor(QPalette::Button, QColor::fromRgba(background));
  p.setColor(QPalette::Mid, QColor::fromRgba(border));
  setPalette(p);
}

int SidePanel::currentPage() const { return notebook_->currentIndex(); }

QWidget* SidePanel::page(int index) const { return notebook_->widget(index); }

void SidePanel::setPageContent(int index, QWidget* content) {
  if (index < 0 || index >= kSidePanelPages || !content) return;
  // The cast relies on the constructor giving each page a QVBoxLayout.
  auto* layout = static_cast<QVBoxLayout*>(page(index)->layout());
  // The caption stays first in the layout. A second content deletes the first, which takes it out
  // of the layout as well.
  if (QWidget*& old = contents_[size_t(index)]) {
    delete old;
  } else {
    delete layout->takeAt(layout->count() - 1);  // the stretch the empty page had
  }
  content->setParent(page(index));
  layout->addWidget(content, 1);
  contents_[size_t(index)] = content;
}

void SidePanel::setPanelColor(unsigned argb) {
  QPalette p = chooser_->palette();
  p.setColor(QPalette::Highlight, QColor::fromRgba(argb));
  chooser_->setPalette(p);
}

}  // namespace kv::app
