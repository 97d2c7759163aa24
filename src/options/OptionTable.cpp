#include "options/OptionTable.h"

namespace kv::options {

std::span<const OptionDef> optionTable() { return kOptionTable; }

const OptionDef* findOption(std::string_view key) {
  for (const OptionDef& row : kOptionTable)
    if (row.key == key) return &row;
  return nullptr;
}

const settings::KeyDef& settingsRow(const OptionDef& option) {
  for (const settings::KeyDef& def : settings::keyTable())
    if (def.section == option.section && def.key == option.key) return def;
  // Unreachable: the table is checked against the settings table when it compiles.
  return settings::keyTable().front();
}

}  // namespace kv::options
