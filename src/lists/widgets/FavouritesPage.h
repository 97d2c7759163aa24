#pragma once
// Page F of the dialog host: the favourites manager. The cap (`spSkinSpinEdit6`), the list of
// favourites whose files exist (`spSkinListBox1`), add (`spSkinSpeedButton05`, the file dialog)
// and the delete menu (`spSkinSpeedButton06`: delete, delete all). The page edits the live list;
// OK applies the cap and saves, Cancel saves nothing.

#include "lists/Favourites.h"
#include "media/widgets/DialogHost.h"
#include "media/widgets/DialogPage.h"

#include <vector>

class QListWidget;
class QPushButton;
class QSpinBox;

namespace kv::lists {

class FavouritesPage : public open_dialogs::DialogPage {
  Q_OBJECT
 public:
  FavouritesPage(open_dialogs::DialogHost& host, Favourites& favourites);

  void aboutToShow(QDialog& host) override;
  bool accept() override;

 private:
  void showRows();
  void updateButtons();

  open_dialogs::DialogHost& host_;
  Favourites& favourites_;
  QSpinBox* cap_;
  QListWidget* rows_;
  QAction* delete_;
  QAction* deleteAll_;
  std::vector<int> rowEntries_;  // the favourite (list index) each row shows
};

}  // namespace kv::lists
