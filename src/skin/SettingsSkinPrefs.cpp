/*
 * Backs SkinPrefs with the main settings store: each method reads or writes one key through
 * kv::settings, the two skin names under the appearance keys and the auto-change flag under the
 * start-set keys.
 */
#include "skin/SettingsSkinPrefs.h"

#include "settings/SettingKeys.h"

namespace kv::skin {

namespace keys = kv::settings::keys;

QString SettingsSkinPrefs::skinName() { return kv::settings::read(keys::appearance::SkinName); }
void SettingsSkinPrefs::setSkinName(const QString& name) {
  kv::settings::write(keys::appearance::SkinName, name);
}
QString SettingsSkinPrefs::skinNameDB() { return kv::settings::read(keys::appearance::SkinNameDB); }
void SettingsSkinPrefs::setSkinNameDB(const QString& name) {
  kv::settings::write(keys::appearance::SkinNameDB, name);
}
bool SettingsSkinPrefs::autoSkinChange() {
  return kv::settings::read(keys::start_set::AutoSkinChange);
}

}  // namespace kv::skin
