#include "lists/widgets/FavouritesPage.h"

#include "media/open/FileFilters.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kv::lists {

namespace keys = kv::settings::keys;

FavouritesPage::FavouritesPage(open_dialogs::DialogHost& host, Favourites& favourites)
    : host_(host),
      favourites_(favourites),
      cap_(new QSpinBox(this)),
      rows_(new QListWidget(this)) {
  cap_->setObjectName(QStringLiteral("spSkinSpinEdit6"));
  cap_->setRange(1, 999);
  rows_->setObjectName(QStringLiteral("spSkinListBox1"));
  auto* add = new QPushButton(QStringLiteral("+"), this);
  add->setObjectName(QStringLiteral("spSkinSpeedButton05"));
  auto* remove = new QPushButton(QStringLiteral("\u2716"), this);
  remove->setObjectName(QStringLiteral("spSkinSpeedButton06"));
  auto* menu = new QMenu(this);
  delete_ = menu->addAction(QStringLiteral("Delete"));
  delete_->setObjectName(QStringLiteral("FavouriteDelete"));
  deleteAll_ = menu->addAction(QStringLiteral("Delete All"));
  deleteAll_->setObjectName(QStringLiteral("FavouriteDeleteAll"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cap_);
  buttons->addStretch(1);
  buttons->addWidget(add);
  buttons->addWidget(remove);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rows_, 1);
  layout->addLayout(buttons);

  connect(add, &QPushButton::clicked, this, [this] {
    const QString chosen = host_.runFileDialog ? host_.runFileDialog(open::mediaFilterEntries()) : QString();
    if (chosen.isEmpty()) return;
    favourites_.append(chosen);
    showRows();
  });
  connect(remove, &QPushButton::clicked, this,
          [menu, remove] { menu->popup(remove->mapToGlobal(QPoint(-remove->width(), -4))); });
  connect(delete_, &QAction::triggered, this, [this] {
    const int row = rows_->currentRow();
    if (row < 0 || row >= int(rowEntries_.size())) return;
    favourites_.removeAt(rowEntries_[std::size_t(row)]);
    showRows();
  });
  connect(deleteAll_, &QAction::triggered, this, [this] {
    favourites_.clear();
    showRows();
  });
  connect(rows_, &QListWidget::currentRowChanged, this, &FavouritesPage::updateButtons);
}

void FavouritesPage::aboutToShow(QDialog& host) {
  host.resize(354, 342);
  cap_->setValue(settings::read(keys::favorites::MaxCount));
  showRows();
}

void FavouritesPage::showRows() {
  rows_->clear();
  rowEntries_.clear();
  const QStringList& paths = favourites_.paths();
  // Only favourites whose files exist show, as in the menus.
  for (int i = 0; i < paths.size(); ++i)
    if (QFileInfo::exists(paths[i])) {
      rows_->addItem(favouriteCaption(paths[i]));
      rowEntries_.push_back(i);
    }
  updateButtons();
}

void FavouritesPage::updateButtons() {
  delete_->setEnabled(rows_->currentRow() >= 0);
  deleteAll_->setEnabled(rows_->count() > 0);
}

bool FavouritesPage::accept() {
  favourites_.confirm(cap_->value());
  return true;
}

}  // namespace kv::lists
