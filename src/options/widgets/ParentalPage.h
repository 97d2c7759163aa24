#pragma once
// Page 6 of the options dialog: the parental level (six buttons `LevelRadio1` .. `LevelRadio6`)
// and its password. Without a password the level can be changed and a password set; with one,
// both open only while the password field holds it. The password is kept as its digest.

#include "options/widgets/OptionsPage.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace kv::options {

class PasswordDialog;

class ParentalPage : public OptionsPage {
  Q_OBJECT
 public:
  ParentalPage(OptionsContext& context, QWidget* parent);
  void load(const OptionValues& values) override;
  void save(OptionValues& values) override;

  PasswordDialog& passwordDialog() { return *dialog_; }
  // The page opens only once the typed password was checked (a moment after the last key).
  bool unlocked() const;

 private:
  void lock();
  void setUnlocked(bool unlocked);
  void checkTypedPassword();
  void setPassword();
  void showLevel(int level);

  std::array<QRadioButton*, 6> levels_{};
  QLabel* current_;
  QLabel* user_;
  QLineEdit* field_;
  QPushButton* setButton_;
  PasswordDialog* dialog_;
  QTimer* check_;
  QString stored_;  // the password's stored form while the dialog is open
};

}  // namespace kv::options
