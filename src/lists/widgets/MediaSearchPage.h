#pragma once
// Page G of the dialog host: the media search. The "Search Files" tab holds the results with
// their ticks (`spSkinCheckListBox1`) and the place to search (`spSkinDriveComboBox1`: the home
// folder, the whole computer, each disk, or a folder chosen); the "File Types" tab the types to
// search for (`spSkinCheckListBox2`, stored at every tick); the minimum size in units of 1000
// bytes (`spSkinSpinEdit7`, stored at every change); search (`spSkinSpeedButton1`), tick all
// (2) and untick all (3). The search runs off the UI thread and Cancel stops it; OK takes the
// ticked results.

#include "media/widgets/DialogHost.h"
#include "media/widgets/DialogPage.h"

class QComboBox;
class QListWidget;
class QSpinBox;
class QTabWidget;

namespace kv::core {
class UserPrompts;
}

namespace kv::lists {

class SearchRunner;

class MediaSearchPage : public open_dialogs::DialogPage {
  Q_OBJECT
 public:
  // `prompts` chooses the folder of "Other folder..." (none: that item is absent).
  MediaSearchPage(open_dialogs::DialogHost& host, std::function<core::UserPrompts*()> prompts);

  void aboutToShow(QDialog& host) override;
  QLineEdit* requiredField() const override { return nullptr; }

  // The ticked results, in list order.
  QStringList tickedResults() const;
  void search();
  void tickAll(bool ticked);
  bool searching() const;

 protected:
  void hideEvent(QHideEvent* event) override;  // the dialog closed: a running search stops

 private:
  void showResults(const QStringList& files);
  void updateOk();
  void placeChosen(int index);
  QString chosenFolder() const;

  open_dialogs::DialogHost& host_;
  std::function<core::UserPrompts*()> prompts_;
  QTabWidget* tabs_;
  QListWidget* results_;
  QComboBox* places_;
  QListWidget* types_;
  QSpinBox* minimumSize_;
  SearchRunner* runner_;
  int lastPlace_ = 0;
};

}  // namespace kv::lists
