#pragma once
// The dialog host: one skinned window whose notebook pages serve several commands, chosen by
// the dialog mode (page = mode - 1). The features that own a page put it in (setPage); the host
// shows the page of the mode with the mode's buttons, hands OK to the page, and keeps the
// common answers (OK or Cancel, the resume answer of page C).

#include "media/open/DialogModes.h"
#include "media/widgets/DialogPage.h"
#include "media/widgets/LineLookup.h"
#include "media/widgets/LineTexts.h"
#include "skin/widgets/SkinDialog.h"

#include <QRect>

#include <functional>

class QCheckBox;
class QPushButton;
class QStackedWidget;

namespace kv::open_dialogs {

enum class ResumeAnswer : int { Unanswered = 0, Resume = 1 };

class DialogHost : public kv::skin::SkinDialog {
  Q_OBJECT
 public:
  explicit DialogHost(LineLookup lines, QWidget* parent = nullptr);

  // The page of a mode (the host takes it); a mode without one shows an empty page.
  void setPage(open::DialogMode mode, DialogPage* page);
  // The page of a mode, nullptr when none was set.
  DialogPage* page(open::DialogMode mode) const;
  template <typename Page>
  Page* page(open::DialogMode mode) const {
    return qobject_cast<Page*>(page(mode));
  }

  // Sets the mode (1..9) before exec(); with an unknown mode the host closes as cancelled.
  void setMode(open::DialogMode mode) { mode_ = mode; }
  open::DialogMode mode() const { return mode_; }
  // Where the main window stands, so the host opens centred over it: its frame and the left
  // edge of its client area.
  void placeOver(const QRect& mainFrame, int mainClientLeft) {
    mainFrame_ = mainFrame;
    mainClientLeft_ = mainClientLeft;
  }
  // A page whose OK starts disabled enables it when it has something to accept.
  void setOkEnabled(bool enabled);
  // True only when the page's OK accepted.
  bool result() const { return result_; }
  ResumeAnswer resumeAnswer() const { return resumeAnswer_; }
  void setResumeAnswer(ResumeAnswer answer) { resumeAnswer_ = answer; }

  // The texts of the host and its pages from language lines; again after a language switch.
  LineTexts& texts() { return texts_; }
  void applyTexts() { texts_.apply(); }

  // Shows the file dialog with these filters; the chosen path or empty. Replaceable so the main
  // window can keep one file dialog.
  std::function<QString(const QStringList& filters)> runFileDialog;

 signals:
  // Shown and closed: the hot keys step aside while a page may take key presses.
  void opened();
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  void updateOkEnabled();
  void acceptPage();

  LineLookup lines_;
  LineTexts texts_;
  QRect mainFrame_;
  int mainClientLeft_ = 0;
  open::DialogMode mode_{};
  bool result_ = false;
  ResumeAnswer resumeAnswer_ = ResumeAnswer::Unanswered;

  QStackedWidget* notebook_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* secondOk_;
  QCheckBox* checkBox_;
};

}  // namespace kv::open_dialogs
