/*
 * Holds constant tables of the named areas a skin defines for the main window and the control
 * panel. Each row gives a tooltip as a line number (passed to a caller's lookup) or as literal
 * text, an action with a number, and a twin flag. Helpers look rows up by name, list the names a
 * skin must provide in each layout, build tooltips and popup positions, and turn a seek-bar
 * position into a time. A twin control-panel row also exists under its name plus kAdvancedSuffix,
 * and findArea() and requiredAreaNames() both follow that rule.
 */
#include "skin/AreaTables.h"

#include <algorithm>

namespace kv::skin {

namespace {

using A = AreaAction;

// clang-format off
constexpr AreaDef kMainAreas[] = {
  {"Menu",          170, nullptr,  A::PopupMainMenu,     0, false},
  {"Select Source", 150, nullptr,  A::PopupSourceMenu,   0, false},
  {"DVD Menu",       36, nullptr,  A::PopupDvdMenu,      0, false},
  {"Chapter",        46, nullptr,  A::PopupChapterMenu,  0, false},
  {"Bookmark",       43, nullptr,  A::PopupBookmarkMenu, 0, false},
  {"Capture",       141, nullptr,  A::PopupCaptureMenu,  0, false},
  {"Help",          166, nullptr,  A::OpenHelp,          0, false},
  {"FullScreen",    135, nullptr,  A::FullScreen,        0, false},
  {"Minimize",      169, nullptr,  A::Minimize,          0, false},
  {"Power off",     168, nullptr,  A::PowerOff,          0, false},
  {"Zoom +",        124, nullptr,  A::ZoomIn,            0, false},
  {"Zoom -",        125, nullptr,  A::ZoomOut,           0, false},
  {"AR1",           126, nullptr,  A::AspectMode,        0, false},
  {"AR2",             0, "4:3",    A::AspectMode,        1, false},
  {"AR3",             0, "16:9",   A::AspectMode,        2, false},
  {"AR4",             0, "1.85:1", A::AspectMode,        3, false},
  {"AR5",             0, "2.35:1", A::AspectMode,        4, false},
  {"AR6",           127, nullptr,  A::CustomAspect,      5, false},
};

// Rows sharing an action differ in the number after it, as with 32, 16, 8 and 4 on the
// FastBackward rows. Twin rows are required in both layouts; of the others, "Panel" is required
// only in the basic layout and the rest only in the advanced one.
constexpr AreaDef kPanelAreas[] = {
  {"Play",           283, nullptr,  A::PlayIfNotPlaying,  0, true},
  {"Pause",          284, nullptr,  A::PauseIfNotPaused,  0, true},
  {"Stop",             5, nullptr,  A::Stop,              0, true},
  {"Step",             6, nullptr,  A::Step,              0, true},
  {"Eject",            7, nullptr,  A::Eject,             0, true},
  {"Previous",        12, nullptr,  A::PreviousChapter,   0, true},
  {"Next",            13, nullptr,  A::NextChapter,       0, true},
  {"Backward",         8, nullptr,  A::FastBackward,     16, true},
  {"Forward",          9, nullptr,  A::FastForward,      16, true},
  {"- 32 X",           0, "- 32 X", A::FastBackward,     32, true},
  {"- 16 X",           0, "- 16 X", A::FastBackward,     16, true},
  {"- 8 X",            0, "- 8 X",  A::FastBackward,      8, true},
  {"- 4 X",            0, "- 4 X",  A::FastBackward,      4, true},
  {"1 X",              0, "1 X",    A::PlayPause,         0, true},
  {"+ 4 X",            0, "+ 4 X",  A::FastForward,       4, true},
  {"+ 8 X",            0, "+ 8 X",  A::FastForward,       8, true},
  {"+ 16 X",           0, "+ 16 X", A::FastForward,      16, true},
  {"+ 32 X",           0, "+ 32 X", A::FastForward,      32, true},
  {"Speed Down",      33, nullptr,  A::SpeedDown,         0, true},
  {"Speed Up",        35, nullptr,  A::SpeedUp,           0, true},
  {"Speed",           32, nullptr,  A::None,              0, true},
  {"Specified Time",  11, nullptr,  A::GoToTime,          0, true},
  {"Navigational",   282, nullptr,  A::Seek,              0, true},
  {"Repeat",          20, nullptr,  A::PopupRepeatMenu,   0, true},
  {"Effect",         281, nullptr,  A::PopupEffectMenu,   0, true},
  {"Select Source",  150, nullptr,  A::PopupSourceMenu,   0, true},
  {"DVD Menu",        36, nullptr,  A::PopupDvdMenu,      0, true},
  {"Chapter",         46, nullptr,  A::PopupChapterMenu,  0, true},
  {"Bookmark",        43, nullptr,  A::PopupBookmarkMenu, 0, true},
  {"Capture",        141, nullptr,  A::PopupCaptureMenu,  0, true},
  {"Full Screen",    135, nullptr,  A::FullScreen,        0, true},
  {"Volume Up",      109, nullptr,  A::VolumeUp,          0, true},
  {"Volume Down",    110, nullptr,  A::VolumeDown,        0, true},
  {"Mute",           111, nullptr,  A::Mute,              0, true},
  {"Configure",      165, nullptr,  A::Configure,         0, true},
  {"Skins",          431, nullptr,  A::PopupSkinMenu,     0, true},
  {"About",          167, nullptr,  A::About,             0, true},
  {"Help",           166, nullptr,  A::OpenHelp,          0, true},
  {"Minimize",       169, nullptr,  A::Minimize,          0, true},
  {"Power off",      168, nullptr,  A::PowerOff,          0, true},
  {"Panel",          279, nullptr,  A::OpenPanel,         0, false},
  {"Panel_U",        280, nullptr,  A::ClosePanel,        0, false},
  {"Close Panel",      0, nullptr,  A::ClosePanel,        0, false},
  {"Next Subtitle",   68, nullptr,  A::NextSubtitle,      0, false},
  {"Next Audio",      70, nullptr,  A::NextAudio,         0, false},
  {"Next Angle",      72, nullptr,  A::NextAngle,         0, false},
  {"OSD",            149, nullptr,  A::ToggleOsd,         0, false},
  {"Left",           136, nullptr,  A::ShiftLeft,         0, false},
  {"Right",          137, nullptr,  A::ShiftRight,        0, false},
  {"Up",             138, nullptr,  A::ShiftUp,           0, false},
  {"Down",           139, nullptr,  A::ShiftDown,         0, false},
  {"Enter",          140, nullptr,  A::CenterPicture,     0, false},
  {"1",                0, nullptr,  A::NumberEntry,       1, false},
  {"2",                0, nullptr,  A::NumberEntry,       2, false},
  {"3",                0, nullptr,  A::NumberEntry,       3, false},
  {"4",                0, nullptr,  A::NumberEntry,       4, false},
  {"5",                0, nullptr,  A::NumberEntry,       5, false},
  {"6",                0, nullptr,  A::NumberEntry,       6, false},
  {"7",                0, nullptr,  A::NumberEntry,       7, false},
  {"8",                0, nullptr,  A::NumberEntry,       8, false},
  {"9",                0, nullptr,  A::NumberEntry,       9, false},
  {"0",                0, nullptr,  A::NumberEntry,       0, false},
  {"+10",              0, nullptr,  A::NumberEntry,      10, false},
};

// Display names required on the control panel, with the suffix added in the advanced layout.
constexpr const char* kPanelDisplays[] = {
  "Time", "Hms", "Title", "Ch", "RepeatType", "SpeedType", "ChannelType", "SubtitleType",
  "AudioType", "Volume", "MuteType", "MediaType",
};
// clang-format on

// Rows that only exist in the layout with the advanced part open.
bool advancedOnly(const AreaDef& def) { return !def.twin && def.action != A::OpenPanel; }

}  // namespace

// Any window kind other than Main gets the control-panel table.
std::span<const AreaDef> areaTable(SkinWindowKind window) {
  if (window == SkinWindowKind::Main) return kMainAreas;
  return kPanelAreas;
}

std::span<const char* const> controlPanelDisplays() { return kPanelDisplays; }

// For the main window every row is required under its plain name. For the panel, the basic layout
// asks for the twin rows plus "Panel". The advanced layout asks for the twin rows with the suffix
// and every other row except "Panel". The display names are appended last, with the suffix in the
// advanced layout, and any name already listed is skipped.
QStringList requiredAreaNames(SkinWindowKind window, bool advancedLayout) {
  QStringList names;
  if (window == SkinWindowKind::Main) {
    for (const AreaDef& def : kMainAreas) names << QString::fromUtf8(def.name);
    return names;
  }
  const QString suffix = advancedLayout ? QString::fromLatin1(kAdvancedSuffix) : QString();
  for (const AreaDef& def : kPanelAreas) {
    if (def.twin)
      names << QString::fromUtf8(def.name) + suffix;
    else if (advancedLayout ? advancedOnly(def) : def.action == A::OpenPanel)
      names << QString::fromUtf8(def.name);
  }
  for (const char* display : kPanelDisplays) {
    const QString name = QString::fromUtf8(display) + suffix;
    if (!names.contains(name)) names << name;
  }
  return names;
}

// The exact name is tried first and is case-sensitive. On the control panel a suffixed name is
// then tried without its suffix, and it matches only a twin row, with the flag set: "Play" plus
// the suffix finds Play, while "Panel" plus the suffix finds nothing. The main window never
// accepts a suffixed name.
std::optional<AreaMatch> findArea(SkinWindowKind window, const QString& name) {
  const auto table = areaTable(window);
  auto byName = [&](const QString& wanted) -> const AreaDef* {
    const auto it = std::find_if(table.begin(), table.end(), [&](const AreaDef& def) {
      return wanted == QString::fromUtf8(def.name);
    });
    return it == table.end() ? nullptr : &*it;
  };
  if (const AreaDef* def = byName(name)) return AreaMatch{def, false};
  const QString suffix = QString::fromLatin1(kAdvancedSuffix);
  if (window == SkinWindowKind::ControlPanel && name.endsWith(suffix)) {
    const AreaDef* def = byName(name.chopped(suffix.size()));
    if (def && def->twin) return AreaMatch{def, true};
  }
  return std::nullopt;
}

// A positive line number wins and goes through `line`, which gives an empty text when the callback
// is empty. Otherwise the literal is used, or an empty text: "Menu" asks line(170), "AR2" gives
// "4:3" and "Close Panel" gives an empty text.
QString tooltipText(const AreaDef& def, const std::function<QString(int)>& line) {
  if (def.tooltipLine > 0) return line ? line(def.tooltipLine) : QString();
  return def.tooltipLiteral ? QString::fromUtf8(def.tooltipLiteral) : QString();
}

// A text without '@' gives one line, and an empty text gives a single empty line.
QStringList tooltipLines(const QString& text) { return text.split(QLatin1Char('@')); }

// Offsets from the area's top-left corner: up and left on the main window, down and right on the
// control panel.
QPoint popupPoint(SkinWindowKind window, const QRect& areaRect) {
  if (window == SkinWindowKind::Main) return areaRect.topLeft() + QPoint(-6, -18);
  return areaRect.topLeft() + QPoint(6, 8);
}

// The product is taken in 128 bits, so it cannot overflow for any 64-bit duration. C++ division
// truncates toward zero, so a negative remainder is moved up and the quotient down, which gives
// floor division before rounding. If kSeekBarMaximum is 200, position 100 with duration 3 gives
// 300, which is 1 with remainder 100. That is exactly a half, and since 1 is odd the result is 2.
std::int64_t seekTarget(int position, std::int64_t duration) {
  // Exact rational rounding, halves to even: position * duration / 200.
  const __int128 product = static_cast<__int128>(position) * duration;
  __int128 quotient = product / kSeekBarMaximum;
  __int128 remainder = product % kSeekBarMaximum;
  if (remainder < 0) {
    remainder += kSeekBarMaximum;
    quotient -= 1;
  }
  if (remainder * 2 > kSeekBarMaximum || (remainder * 2 == kSeekBarMaximum && (quotient & 1) != 0))
    quotient += 1;
  return static_cast<std::int64_t>(quotient);
}

// The target in seconds is split into whole hours and leftover minutes, and the seconds are
// dropped. If the maximum is 200, position 100 of 7322 seconds gives 3661, which is 1 hour 1
// minute. The third field is always 1.
DvdTime dvdSeekTime(int position, std::int64_t durationSeconds) {
  const std::int64_t t = seekTarget(position, durationSeconds);
  const int hours = static_cast<int>(t / 3600);
  const int minutes = static_cast<int>((t - std::int64_t(hours) * 3600) / 60);
  return {hours, minutes, 1};
}

// Example: volume 40 and muted gives {40, false, "0"}; unmuted gives {40, true, "1"}.
VolumeView volumeView(int volume, bool muted) {
  return {volume, !muted, muted ? QStringLiteral("0") : QStringLiteral("1")};
}

}  // namespace kv::skin
