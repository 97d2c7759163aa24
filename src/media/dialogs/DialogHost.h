#pragma once
// The dialog host: one skinned window whose notebook pages serve several commands, chosen by
// the dialog mode (page = mode - 1). Pages B (go to a time) and D (open media file with its
// subtitle file) are built here; the other pages are filled by their owners through page().

#include "media/dialogs/LineLookup.h"
#include "media/dialogs/LineTexts.h"
#include "media/open/DialogModes.h"
#include "skin/SkinDialog.h"

#include <QRect>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace kv::open_dialogs {

enum class ResumeAnswer : int { Unanswered = 0, Resume = 1 };

class DialogHost : public kv::skin::SkinDialog {
  Q_OBJECT
 public:
  explicit DialogHost(LineLookup lines, QWidget* parent = nullptr);

  // Sets the mode (1..9) before exec(); an unknown mode shows nothing and returns false.
  void setMode(open::DialogMode mode) { mode_ = mode; }
  // Where the main window stands, so the host opens centred over it: its frame and the left
  // edge of its client area.
  void placeOver(const QRect& mainFrame, int mainClientLeft) {
    mainFrame_ = mainFrame;
    mainClientLeft_ = mainClientLeft;
  }
  // The go-to-time page accepts times within this length of the film.
  void setDuration(std::int64_t seconds) { duration_ = seconds; }
  open::DialogMode mode() const { return mode_; }
  // True only when the page's OK accepted.
  bool result() const { return result_; }
  ResumeAnswer resumeAnswer() const { return resumeAnswer_; }
  void setResumeAnswer(ResumeAnswer answer) { resumeAnswer_ = answer; }

  QWidget* page(open::DialogMode mode) const;
  // The texts of the loaded language, again (after a language switch).
  void applyTexts() { texts_.apply(); }
  QString mediaPath() const;
  QString subtitlePath() const;

  // The browse buttons of page D; exposed for the main window's shortcuts.
  void browseMedia();
  void browseSubtitle();

  // Shows the file dialog with these filters; the chosen path or empty. Replaceable so the main
  // window can keep one file dialog.
  std::function<QString(const QStringList& filters)> runFileDialog;

 signals:
  // Shown and closed: the hot keys step aside while a page may take key presses.
  void opened();
  void closed();
  // An information box captioned with the application title.
  void informationShown(const QString& text);
  // The go-to-time page's OK: the second to go to.
  void timeChosen(std::int64_t second);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  QWidget* buildGoToTimePage();
  QWidget* buildOpenMediaPage();
  void layoutOpenMediaPage();
  void updateOkEnabled();
  void acceptPage();

  LineLookup lines_;
  LineTexts texts_;
  QRect mainFrame_;
  int mainClientLeft_ = 0;
  std::int64_t duration_ = 0;
  open::DialogMode mode_{};
  bool result_ = false;
  ResumeAnswer resumeAnswer_ = ResumeAnswer::Unanswered;

  QStackedWidget* notebook_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* secondOk_;
  QCheckBox* checkBox_;
  QSpinBox* hours_ = nullptr;
  QSpinBox* minutes_ = nullptr;
  QSpinBox* seconds_ = nullptr;
  QLabel* mediaLabel_ = nullptr;
  QLabel* subtitleLabel_ = nullptr;
  QLineEdit* mediaEdit_ = nullptr;
  QLineEdit* subtitleEdit_ = nullptr;
  QPushButton* mediaBrowse_ = nullptr;
  QPushButton* subtitleBrowse_ = nullptr;
};

}  // namespace kv::open_dialogs
