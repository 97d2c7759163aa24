#pragma once
// The options the options dialog edits, as data: one row per control, in page order (the order
// OK writes them), naming the settings key, the page, the kind of control and the values the
// control can show. The defaults are the settings table's (settings/SettingKeys.h), so each is
// written once; a row whose key is missing there, or has another type there, does not compile.

#include "settings/SettingKeys.h"

#include <span>
#include <string_view>

namespace kv::options {

enum class Control {
  CheckBox,
  DropDown,      // entries 0 .. n-1; a stored value outside them selects nothing
  Number,        // any integer
  Folder,        // a folder path with a browse button
  DriveList,     // the optical drives found, by name
  DvdLanguage,   // a Windows locale identifier from the DVD language lists
  FontList,      // a font family
  Colour,        // a colour value 0x00BBGGRR
  PackList,      // the language packs by identifier
  SkinList,      // the skins by name
  LevelButtons,  // the parental level 1 .. 6
  Password,      // the parental password's stored form
};

struct OptionDef {
  std::string_view section;
  std::string_view key;
  settings::ValueType type;
  int page;
  Control control;
  // The integers the control can hold; low > high: any integer. Drop-down lists give their
  // entries for reference: a value outside them is not an error of the file (it selects nothing).
  int low = 1;
  int high = 0;
};

inline constexpr int kColourHigh = 0xFFFFFF;

using enum settings::ValueType;
using enum Control;

// clang-format off
inline constexpr OptionDef kOptionTable[] = {
  // Page 0: start-up
  {"StartSet", "AutoPlay",          Integer,    0, DropDown, 0, 4},
  {"StartSet", "AutoUpgrade",       Identifier, 0, CheckBox},
  {"StartSet", "NoScreenSaver",     Identifier, 0, CheckBox},
  {"StartSet", "AutoSkinChange",    Identifier, 0, CheckBox},
  {"StartSet", "UseSysFont",        Identifier, 0, CheckBox},
  {"StartSet", "UseShortCut",       Identifier, 0, CheckBox},
  {"StartSet", "UseWheel",          Identifier, 0, CheckBox},
  {"StartSet", "DisableTooltips",   Identifier, 0, CheckBox},
  // Page 1: general
  {"NormalSet", "Left/Right",        Integer,   1, Number},
  {"NormalSet", "Ctrl+Left/Right",   Integer,   1, Number},
  {"NormalSet", "Alt+Left/Right",    Integer,   1, Number},
  {"NormalSet", "Shift+Left/Right",  Integer,   1, Number},
  {"NormalSet", "CaptureDirectory",  String,    1, Folder},
  {"NormalSet", "BookmarkDirectory", String,    1, Folder},
  {"NormalSet", "AutoFullScreen",    Identifier, 1, CheckBox},
  {"NormalSet", "AutoHideCursor",    Identifier, 1, CheckBox},
  {"NormalSet", "AutoHidePanel",     Identifier, 1, CheckBox},
  {"NormalSet", "StopSmallScreen",   Identifier, 1, CheckBox},
  // Page 2: playback
  {"Player", "AutoScanDrives",    Identifier, 2, CheckBox},
  {"Player", "Drives",            String,     2, DriveList},
  {"Player", "AutoState",         Integer,    2, DropDown, 0, 3},
  {"Player", "AudioCLID",         Integer,    2, DvdLanguage},
  {"Player", "SubtitleCLID",      Integer,    2, DvdLanguage},
  {"Player", "DecoderAccelerate", Identifier, 2, CheckBox},
  {"Player", "ColorAccelerate",   Identifier, 2, CheckBox},
  {"Player", "VideoMode",         Integer,    2, DropDown, 0, 2},
  // Page 3: the mouse wheel (the key list is the shortcut file's)
  {"Player", "Wheel",       Integer, 3, DropDown, 0, 2},
  {"Player", "Ctrl+Wheel",  Integer, 3, DropDown, 0, 2},
  {"Player", "Shift+Wheel", Integer, 3, DropDown, 0, 2},
  // Page 4: subtitles
  {"Subtitle", "Display",     Identifier, 4, CheckBox},
  {"Subtitle", "Autoscan",    Identifier, 4, CheckBox},
  {"Subtitle", "Align",       Integer,    4, DropDown, 0, 2},
  {"Subtitle", "SysFont",     Identifier, 4, CheckBox},
  {"Subtitle", "FontName",    String,     4, FontList},
  {"Subtitle", "FontColor",   Integer,    4, Colour, 0, kColourHigh},
  {"Subtitle", "Outline",     Identifier, 4, CheckBox},
  {"Subtitle", "Gradual",     Identifier, 4, CheckBox},
  {"Subtitle", "StartColor",  Integer,    4, Colour, 0, kColourHigh},
  {"Subtitle", "EndColor",    Integer,    4, Colour, 0, kColourHigh},
  {"Subtitle", "GradualMode", Integer,    4, DropDown, 0, 5},
  // Page 5: appearance
  {"Appearance", "LanguageID", Integer, 5, PackList},
  {"Appearance", "SkinName",   String,  5, SkinList},
  // Page 6: parental control
  {"Parent", "Level", Integer, 6, LevelButtons, 1, 6},
  {"Parent", "Pwd",   String,  6, Password},
  // Page 7: file associations (the type list is a file of its own)
  {"Associations", "AudioCD", Identifier, 7, CheckBox},
};
// clang-format on

inline constexpr int kPageCount = 9;

// Every row names a key of the settings table with the same type (keyIndex refuses others).
consteval bool everyRowIsASettingsKey() {
  for (const OptionDef& row : kOptionTable)
    (void)settings::keyIndex(row.section, row.key, row.type);
  return true;
}
static_assert(everyRowIsASettingsKey());

std::span<const OptionDef> optionTable();
// The row of a key (the keys the dialog edits are unique by name); nullptr when none.
const OptionDef* findOption(std::string_view key);
// The settings table's row behind an option (its default).
const settings::KeyDef& settingsRow(const OptionDef& option);
// Whether `value` is one the row's control can hold.
constexpr bool inRange(const OptionDef& option, int value) {
  return option.low > option.high || (value >= option.low && value <= option.high);
}

}  // namespace kv::options
