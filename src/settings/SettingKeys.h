#pragma once
// The one table of the main settings file ("KorvaneDVD-cn.ini"): section, key, stored type,
// default, and a second default where two readers of the key differ. Every reader takes its
// default from here, through the typed handles in kv::settings::keys.
//
//   int volume = read(keys::audio_effects::Volume);          // default 100
//   write(keys::audio_effects::Volume, 80);
//   int srs1 = readAlt(keys::audio_effects::SRS1);           // the other reader's default
//
// Defaults in braces are resolved when read: {documents} is the XDG documents folder,
// {userdata} the user data folder, {iconfont} the family of the desktop's title font.

#include "settings/TypedStore.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace kv::settings {

struct KeyDef {
  std::string_view section;
  std::string_view key;
  ValueType type;
  std::string_view defaultText;
  std::string_view otherDefaultText;  // empty: same as defaultText
  bool written = true;                // false: only read (hand-edited files)
};

using enum ValueType;

// clang-format off
inline constexpr KeyDef kKeyTable[] = {
  {"Appearance", "LanguageID", Integer, "0", ""},
  {"Appearance", "LanguageIDDB", Integer, "0", ""},
  {"Appearance", "SkinName", String, "Default", ""},
  {"Appearance", "SkinNameDB", String, "Default", ""},

  {"Audio", "Channels", Integer, "2", ""},

  {"Associations", "AudioCD", Identifier, "true", ""},

  // Where two defaults are given, the first is the one used when the settings are applied to
  // the audio chain and the second the one the audio-effects panel shows.
  {"Audio Effects", "Output", Integer, "1", "0"},
  {"Audio Effects", "Volume", Integer, "100", ""},
  {"Audio Effects", "Balance", Integer, "0", ""},
  {"Audio Effects", "Preamp", Integer, "15000", ""},
  {"Audio Effects", "PreampID", Integer, "1", ""},
  {"Audio Effects", "EQON", Identifier, "true", "false"},
  {"Audio Effects", "EQ0", Integer, "0", ""},
  {"Audio Effects", "EQ1", Integer, "0", ""},
  {"Audio Effects", "EQ2", Integer, "0", ""},
  {"Audio Effects", "EQ3", Integer, "0", ""},
  {"Audio Effects", "EQ4", Integer, "0", ""},
  {"Audio Effects", "EQ5", Integer, "0", ""},
  {"Audio Effects", "EQ6", Integer, "0", ""},
  {"Audio Effects", "EQ7", Integer, "0", ""},
  {"Audio Effects", "EQ8", Integer, "0", ""},
  {"Audio Effects", "EQ9", Integer, "0", ""},
  {"Audio Effects", "PresetID", Integer, "0", ""},
  {"Audio Effects", "RecordEQ", Integer, "0", ""},
  {"Audio Effects", "EchoON", Identifier, "false", ""},
  {"Audio Effects", "EchoFeedback", Integer, "0", ""},
  {"Audio Effects", "Left", Integer, "0", ""},
  {"Audio Effects", "Right", Integer, "0", ""},
  {"Audio Effects", "SpaceON", Identifier, "false", ""},
  {"Audio Effects", "Space", Integer, "1500", ""},
  {"Audio Effects", "EffectON", Identifier, "false", ""},
  {"Audio Effects", "EffectID", Integer, "0", ""},
  {"Audio Effects", "TonalityON", Identifier, "false", ""},
  {"Audio Effects", "Tonality", Integer, "1000", ""},
  {"Audio Effects", "SRSON", Identifier, "false", ""},
  {"Audio Effects", "SRS1", Integer, "5000", "8100"},
  {"Audio Effects", "SRS2", Integer, "4000", "19"},
  {"Audio Effects", "SRS3", Integer, "500", "0"},
  {"Audio Effects", "SYNC", Identifier, "false", ""},
  {"Audio Effects", "Sync", Integer, "0", ""},
  {"Audio Effects", "High", Integer, "0", ""},
  {"Audio Effects", "Low", Integer, "0", ""},
  {"Audio Effects", "Tur", Integer, "5000", ""},
  {"Audio Effects", "PanelID", Integer, "0", ""},
  {"Audio Effects", "VisID", Integer, "1", "", false},
  {"Audio Effects", "Passthrough", Identifier, "false", ""},

  {"Favorites", "MaxCount", Integer, "20", ""},

  {"LeftPanel", "PageIndex", Integer, "0", ""},

  {"NormalSet", "Left/Right", Integer, "5", ""},
  {"NormalSet", "Ctrl+Left/Right", Integer, "30", ""},
  {"NormalSet", "Alt+Left/Right", Integer, "60", ""},
  {"NormalSet", "Shift+Left/Right", Integer, "600", ""},
  {"NormalSet", "AutoFullScreen", Identifier, "false", ""},
  {"NormalSet", "AutoHideCursor", Identifier, "true", ""},
  {"NormalSet", "AutoHidePanel", Identifier, "true", ""},
  {"NormalSet", "StopSmallScreen", Identifier, "true", ""},
  {"NormalSet", "CaptureDirectory", String, "{documents}/KorvaneDVD/Capture/", ""},
  {"NormalSet", "BookmarkDirectory", String, "{userdata}/Bookmark/", ""},

  {"OpenDialogs", "ViewStyle", Integer, "0", ""},

  {"Options", "RecentFile", String, "", ""},
  {"Options", "OpenPath", String, "", ""},
  {"Options", "OpenFolder", String, "{home}", ""},

  {"Parent", "Level", Integer, "1", ""},
  {"Parent", "Pwd", String, "", ""},

  {"Player", "AutoScanDrives", Identifier, "true", ""},
  {"Player", "Drives", String, "", ""},
  {"Player", "AutoState", Integer, "1", ""},
  {"Player", "AudioCLID", Integer, "1024", ""},
  {"Player", "SubtitleCLID", Integer, "1024", ""},
  {"Player", "Region", Integer, "0", ""},
  {"Player", "Wheel", Integer, "0", ""},
  {"Player", "Ctrl+Wheel", Integer, "1", ""},
  // Wheel down reads 2, wheel up reads 1.
  {"Player", "Shift+Wheel", Integer, "2", "1"},
  {"Player", "OpenPanel", Identifier, "false", ""},
  {"Player", "DecoderAccelerate", Identifier, "true", ""},
  {"Player", "ColorAccelerate", Identifier, "true", ""},
  {"Player", "VideoMode", Integer, "0", ""},

  {"Search", "MaxSize", Integer, "100", ""},

  {"StartSet", "AutoPlay", Integer, "0", ""},
  {"StartSet", "AutoSkinChange", Identifier, "false", ""},
  {"StartSet", "AutoUpgrade", Identifier, "true", ""},
  {"StartSet", "DisableTooltips", Identifier, "false", ""},
  {"StartSet", "NoScreenSaver", Identifier, "true", ""},
  {"StartSet", "UseShortCut", Identifier, "true", ""},
  {"StartSet", "UseWheel", Identifier, "true", ""},
  {"StartSet", "UseSysFont", Identifier, "true", ""},

  {"Subtitle", "Display", Identifier, "true", ""},
  {"Subtitle", "Autoscan", Identifier, "true", ""},
  {"Subtitle", "Align", Integer, "1", ""},
  {"Subtitle", "SysFont", Identifier, "true", ""},
  {"Subtitle", "FontName", String, "{iconfont}", ""},
  {"Subtitle", "FontColor", Integer, "16777215", ""},
  {"Subtitle", "FontSizePresetIndex", Integer, "2", ""},
  {"Subtitle", "Bold", Identifier, "false", ""},
  {"Subtitle", "Italic", Identifier, "false", ""},
  {"Subtitle", "Anti-Aliased", Identifier, "true", ""},
  {"Subtitle", "Outline", Identifier, "false", ""},
  {"Subtitle", "Gradual", Identifier, "false", ""},
  {"Subtitle", "GradualMode", Integer, "0", ""},
  {"Subtitle", "StartColor", Integer, "16777215", ""},
  {"Subtitle", "EndColor", Integer, "0", ""},

  {"Video", "OSDHide", Integer, "5", "", false},
  {"Video", "ShowOSD", Identifier, "true", "", false},
  {"Video", "AutoSrt", Identifier, "true", "", false},
  {"Video", "PictureSeconds", Integer, "5", "", false},

  {"Video Effects", "AspectMode", Integer, "0", ""},
  {"Video Effects", "AspectUserW", Float, "16", ""},
  {"Video Effects", "AspectUserH", Float, "9", ""},
  {"Video Effects", "PresetID", Integer, "0", ""},
  {"Video Effects", "Brightness", Integer, "750", ""},
  {"Video Effects", "Contrast", Integer, "10000", ""},
  {"Video Effects", "Saturation", Integer, "10000", ""},
  {"Video Effects", "Hue", Integer, "0", ""},
  {"Video Effects", "ImageType", Identifier, "true", ""},
  {"Video Effects", "OSDID", Integer, "1", ""},
  {"Video Effects", "OSDColor", Integer, "16776960", ""},

  {"WindowState", "AutoState", Integer, "1", ""},
};
// clang-format on

consteval std::size_t keyIndex(std::string_view section, std::string_view key, ValueType type) {
  for (std::size_t i = 0; i < std::size(kKeyTable); ++i)
    if (kKeyTable[i].section == section && kKeyTable[i].key == key) {
      if (kKeyTable[i].type != type) throw "key has another type in the table";
      return i;
    }
  throw "key is not in the table";
}

// A typed handle on one row of the table.
template <ValueType T>
struct Key {
  std::size_t index;
  constexpr const KeyDef& def() const { return kKeyTable[index]; }
};
using IntKey = Key<Integer>;
using BoolKey = Key<Identifier>;
using StringKey = Key<String>;
using FloatKey = Key<Float>;

// Reads with the table's default (readAlt: with its second default), from the main store
// unless another is given.
int read(IntKey key, TypedStore& store = mainSettings());
bool read(BoolKey key, TypedStore& store = mainSettings());
QString read(StringKey key, TypedStore& store = mainSettings());
double read(FloatKey key, TypedStore& store = mainSettings());
int readAlt(IntKey key, TypedStore& store = mainSettings());
bool readAlt(BoolKey key, TypedStore& store = mainSettings());

void write(IntKey key, int value, TypedStore& store = mainSettings());
void write(BoolKey key, bool value, TypedStore& store = mainSettings());
void write(StringKey key, const QString& value, TypedStore& store = mainSettings());
void write(FloatKey key, double value, TypedStore& store = mainSettings());

// The default of a row as the reader sees it (braces resolved).
QString defaultText(const KeyDef& def, bool other = false);

std::span<const KeyDef> keyTable();

namespace keys {
#define KV_KEY(ns, name, section, key, type)                     \
  namespace ns {                                                 \
  inline constexpr Key<type> name{keyIndex(section, key, type)}; \
  }
#include "settings/SettingKeyNames.inc"
#undef KV_KEY
// The ten equaliser bands, EQ0..EQ9.
IntKey equaliserBand(int band);
}  // namespace keys

}  // namespace kv::settings
