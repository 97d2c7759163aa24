#pragma once
// Text styling of the subtitle area and the commands of the subtitle menu that change it.
// Everything is kept in the "Subtitle" section of the main settings file and read at the point
// of use; the on-screen text control renders a SubtitleStyle.

#include <QString>

#include <array>
#include <string_view>

#include "settings/SettingKeys.h"

namespace kv::subtitles {

enum class GradientDirection {
  LeftToRight = 0,
  RightToLeft = 1,
  TopToBottom = 2,
  BottomToTop = 3,
  CenterToLeftRight = 4,
  CenterToTopBottom = 5,
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct SubtitleStyle {
  QString fontName;
  unsigned fontColor = 0xFFFFFF;  // 0x00BBGGRR
  bool bold = false;
  bool italic = false;
  bool outline = false;     // hollow letters
  bool antiAliased = true;  // normal quality when set, none otherwise
  bool gradient = false;
  GradientDirection gradientDirection = GradientDirection::LeftToRight;
  unsigned gradientStart = 0xFFFFFF;
  unsigned gradientEnd = 0;
  TextAlign align = TextAlign::Center;
};

// loadFontStyle: applies the stored styling to `style`. A stored gradient direction outside
// 0..5 leaves the direction as it was.
void loadFontStyle(SubtitleStyle& style);
// loadAlignment: applies "Align"; a value outside 0..2 leaves the alignment as it was.
void loadAlignment(SubtitleStyle& style);

// The on/off style commands of the subtitle menu: the menu item, and the setting it inverts
// (the item's check mark shows the setting).
struct StyleToggle {
  std::string_view menuItem;
  settings::BoolKey key;
};
inline constexpr std::array<StyleToggle, 5> kStyleToggles{{
    {"N115", settings::keys::subtitle::AntiAliased},
    {"N116", settings::keys::subtitle::Bold},
    {"N117", settings::keys::subtitle::Italic},
    {"SubEffect_2", settings::keys::subtitle::Outline},
    {"N118", settings::keys::subtitle::Gradual},
}};

// The style switches ("N115" .. "N118", "SubEffect_2"): inverts the item's setting and runs
// loadFontStyle.
// False when `menuItem` is not one of the toggles.
bool toggleStyle(std::string_view menuItem, SubtitleStyle& style);
// Whether the item is checked: the stored value of its setting.
bool isStyleChecked(std::string_view menuItem);

// setAlignment (the three alignment items, Tag 1..3): writes "Align" = tag - 1 and runs
// loadAlignment.
void setAlignment(int tag, SubtitleStyle& style);
// The alignment item to check (Tag 1..3), 0 when the stored value matches none.
int checkedArrangeTag();

// stepFontSizePreset (larger Tag 1, smaller Tag 2, default size Tag 3): steps the stored preset
// index within 0..4, writes it and returns it. The caller applies the size
// (SubtitleDisplay::applyFontSize) and refreshes the control states.
int stepFontSizePreset(int tag);

// The OK button of the subtitle font page: stores the colour, the font (the system's message
// font when `useSystemFont`), the box itself, and runs loadFontStyle.
void storeFontChoice(bool useSystemFont, const QString& chosenFont, const QString& systemFont,
                     unsigned color, SubtitleStyle& style);

// storeSubtitlesShown: stores the item's new check mark as "Display".
void storeSubtitlesShown(bool checked);

}  // namespace kv::subtitles
