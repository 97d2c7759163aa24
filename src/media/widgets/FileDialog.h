#pragma once
// The skinned file dialog: folder combo, file list filtered by the chosen filter's masks, file
// name edit, filter combo, parent/new-folder/view buttons, OK and Cancel. The caller fills the
// filter list first; on OK chosenPath() holds the full path. Names that are not UTF-8 are listed
// and chosen as the system's bytes (LocalFolderModel).

#include "media/open/FileFilters.h"
#include "media/widgets/LineLookup.h"
#include "media/widgets/LineTexts.h"
#include "skin/widgets/SkinDialog.h"

class QComboBox;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace kv::open_dialogs {

class LocalFolderModel;

enum ViewStyle : int { vsLargeIcons = 0, vsSmallIcons = 1, vsList = 2, vsDetails = 3 };

class FileDialog : public kv::skin::SkinDialog {
  Q_OBJECT
 public:
  explicit FileDialog(LineLookup lines, QWidget* parent = nullptr);

  void setFilterEntries(const QStringList& entries);
  void setFolder(const QString& folder);
  QString folder() const;
  QString chosenPath() const;

  void setViewStyle(int style);
  int viewStyle() const { return viewStyle_; }

  // New folder named language line 320 and the smallest free number; its path, empty on failure.
  QString createNewFolder();
  void goToParent();
  // The texts of the loaded language, again (after a language switch).
  void applyTexts() { texts_.apply(); }

 private:
  void applyFilter(int index);
  void fillFolderCombo();
  void onActivated(const QModelIndex& index);
  void onSelected(const QModelIndex& index);
  void updateOk();

  LineLookup lines_;
  LineTexts texts_;
  QList<open::FileFilter> filters_;
  LocalFolderModel* model_;
  QComboBox* folderCombo_;
  QStackedWidget* fileList_;
  QListView* listView_;
  QTreeView* detailsView_;
  QLineEdit* nameEdit_;
  QComboBox* filterCombo_;
  QToolButton* viewButton_;
  QMenu* viewMenu_;
  QPushButton* ok_;
  QPushButton* cancel_;
  int viewStyle_ = vsLargeIcons;
};

}  // namespace kv::open_dialogs
