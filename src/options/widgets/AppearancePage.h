#pragma once
// Page 5 of the options dialog: the language packs and the skins, with the chosen skin's
// preview. Choosing a skin unpacks it into the skin working folder for its preview; when the
// dialog closes without making it the skin in force, the skin in force is unpacked again.

#include "options/widgets/OptionsPage.h"

class QComboBox;
class QLabel;

namespace kv::options {

class AppearancePage : public OptionsPage {
  Q_OBJECT
 public:
  AppearancePage(OptionsContext& context, QWidget* parent);
  void load(const OptionValues& values) override;
  void save(OptionValues& values) override;
  // After OK stored the choice, or after Cancel: the working folder matches the skin in force.
  void restoreWorkFolder();

 private:
  void preview(int entry);
  void showPicture(const QString& path);

  QComboBox* packs_;
  QComboBox* skins_;
  QLabel* picture_;
  QString previewed_;  // the skin unpacked for a preview, empty: none since shown
};

}  // namespace kv::options
