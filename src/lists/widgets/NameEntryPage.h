#pragma once
// Pages H and I of the dialog host: one labelled edit, OK only while it is not empty. Page H
// asks a new playlist's name (`spSkinEdit1`, offered as "Playlist n"), page I the keyword of a
// find (`spSkinEdit2`, empty). The window is as wide as the label plus the page's margin.

#include "media/widgets/DialogHost.h"
#include "media/widgets/DialogPage.h"

#include <functional>

class QLabel;

namespace kv::lists {

class NameEntryPage : public open_dialogs::DialogPage {
  Q_OBJECT
 public:
  struct Look {
    const char* editName;
    int labelLine;
    int extraWidth;  // the window's width beyond the label's
  };
  // `offered` gives the edit's text each time the page shows.
  NameEntryPage(open_dialogs::DialogHost& host, Look look, std::function<QString()> offered);

  void aboutToShow(QDialog& host) override;
  QString text() const { return edit_->text(); }
  QLineEdit* edit() const { return edit_; }

 signals:
  void shown();

 private:
  Look look_;
  std::function<QString()> offered_;
  QLabel* label_;
  QLineEdit* edit_;
};

}  // namespace kv::lists
