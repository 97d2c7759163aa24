#pragma once
// Pages 7 and 8 of the options dialog: the file types the desktop opens with the player, and the
// system information.

#include "options/widgets/OptionsPage.h"

class QListWidget;
class QPlainTextEdit;

namespace kv::options {

class AssociationsPage : public OptionsPage {
  Q_OBJECT
 public:
  AssociationsPage(OptionsContext& context, QWidget* parent);
  void load(const OptionValues& values) override;
  void save(OptionValues& values) override;

 private:
  void tickAll(bool ticked);
  QListWidget* types_;
};

class SystemInfoPage : public OptionsPage {
  Q_OBJECT
 public:
  SystemInfoPage(OptionsContext& context, QWidget* parent);
  void load(const OptionValues& values) override;

 private:
  QPlainTextEdit* text_;
};

}  // namespace kv::options
