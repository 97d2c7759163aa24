#pragma once
// The skin choice as the player keeps it: the main settings file.
#include "skin/SkinManager.h"

namespace kv::skin {

class SettingsSkinPrefs : public SkinPrefs {
 public:
  QString skinName() override;
  void setSkinName(const QString& name) override;
  QString skinNameDB() override;
  void setSkinNameDB(const QString& name) override;
  bool autoSkinChange() override;
};

}  // namespace kv::skin
