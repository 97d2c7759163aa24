#pragma once
// The options dialog (objectName `TForm9`): a plain, modal window of nine pages chosen by the
// page buttons on its left (tags 0-8), with OK and Cancel. Every control is loaded from the
// options file when the dialog is shown and written back only on OK; Cancel leaves the files,
// and the skin working folder after a preview, as they were. While it is open the hot keys are
// suspended, so its key field can take any key.

#include "options/OptionValues.h"
#include "options/widgets/OptionsPage.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace kv::lang {
class LanguagePack;
}

namespace kv::options {

class AppearancePage;
class KeyboardOptionsPage;
class ParentalPage;

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  OptionsDialog(core::PlayerCore& core, QWidget* mainWindow);
  ~OptionsDialog() override;

  // Shows the dialog modally over the main window; true when OK wrote the options.
  bool run();

  // The hot-key service's line about keys it could not have (held by another program, or only
  // while a player window has the focus), shown on the keyboard page; empty hides it.
  void setHotKeyNote(const QString& text);

  // The dialog's texts and font from the loaded pack (again after every language switch).
  void applyTexts(const lang::LanguagePack& pack);

  int currentPage() const;
  void showPage(int page);
  OptionsPage* page(int index) const { return pages_[std::size_t(index)]; }
  KeyboardOptionsPage& keyboardPage() const;
  ParentalPage& parentalPage() const;
  // Warning boxes shown while the dialog is open (recorded also when boxes are not shown).
  const QStringList& shownWarnings() const { return warnings_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void load();
  void accept() override;
  void warn(const QString& text);

  OptionsContext context_;
  PageTexts texts_;
  OptionValues values_;
  std::array<OptionsPage*, kPageCount> pages_{};
  AppearancePage* appearance_ = nullptr;
  QButtonGroup* pageButtons_;
  QStackedWidget* stack_;
  QLabel* resetNote_;
  QStringList resetEntries_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QStringList warnings_;
  bool accepted_ = false;
};

}  // namespace kv::options
