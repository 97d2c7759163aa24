#include "app/window/SidePanel.h"

#include "settings/SettingKeys.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::app {

namespace keys = kv::settings::keys;

namespace {
// Object names of the six pages, in page order.
constexpr std::array<const char*, kSidePanelPages> kPageNames = {
    "ChapterPage", "BookmarkPage", "CapturePage", "VideoEffectsPage", "AudioEffectsPage",
    "PlaylistPage"};
}  // namespace

SidePanel::SidePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RzSizePanel1"));
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  chooser_ = new QComboBox(this);
  chooser_->setObjectName(QStringLiteral("PanelCombobox"));
  layout->addWidget(chooser_);
  notebook_ = new QStackedWidget(this);
  notebook_->setObjectName(QStringLiteral("SideNotebook"));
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
    chooser_->addItem(QString());
  }
  const int stored = kv::settings::read(keys::left_panel::PageIndex);
  const int start = stored >= 0 && stored < kSidePanelPages ? stored : 0;
  notebook_->setCurrentIndex(start);
  chooser_->setCurrentIndex(start);
  connect(chooser_, &QComboBox::currentIndexChanged, this, &SidePanel::chooserChanged);
  setPalette(QPalette(QColor(0x20, 0x24, 0x2a)));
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

void SidePanel::setPanelColor(unsigned argb) {
  QPalette p = chooser_->palette();
  p.setColor(QPalette::Highlight, QColor::fromRgba(argb));
  chooser_->setPalette(p);
}

}  // namespace kv::app
