#pragma once
// The named areas of the two skinned windows (the main window and the control panel): the
// tooltip each shows and the operation its mouse release asks for. The operations themselves
// belong to the player; this table only names them.
//
// Most control-panel areas exist twice: the plain name in the closed layout and the name with
// "_U" in the layout with the advanced part open. Both run the same operation.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace kv::skin {

enum class SkinWindowKind { Main, ControlPanel };

enum class AreaAction : std::uint8_t {
  None,  // a display: nothing happens on release
  PopupMainMenu,
  PopupSourceMenu,
  PopupDvdMenu,
  PopupChapterMenu,
  PopupBookmarkMenu,
  PopupCaptureMenu,
  PopupRepeatMenu,
  PopupEffectMenu,
  PopupSkinMenu,
  OpenHelp,
  FullScreen,
  Minimize,
  PowerOff,
  ZoomIn,
  ZoomOut,
  AspectMode,
  CustomAspect,  // AspectMode: arg = mode 0..4
  PlayIfNotPlaying,
  PauseIfNotPaused,
  PlayPause,
  Stop,
  Step,
  Eject,
  PreviousChapter,
  NextChapter,
  FastBackward,
  FastForward,  // arg = rate
  SpeedDown,
  SpeedUp,
  GoToTime,
  Seek,
  VolumeUp,
  VolumeDown,
  Mute,
  Configure,
  About,
  OpenPanel,
  ClosePanel,
  NextSubtitle,
  NextAudio,
  NextAngle,
  ToggleOsd,
  ShiftLeft,
  ShiftRight,
  ShiftUp,
  ShiftDown,
  CenterPicture,
  NumberEntry,  // arg = number (0 does nothing)
};

struct AreaDef {
  const char* name;
  int tooltipLine;             // language line of the tooltip; 0: see tooltipLiteral
  const char* tooltipLiteral;  // fixed tooltip text, or nullptr for none
  AreaAction action;
  int arg;
  bool twin;  // a "_U" twin exists (control panel)
};

inline constexpr char kAdvancedSuffix[] = "_U";

std::span<const AreaDef> areaTable(SkinWindowKind window);
// Areas the program only writes (displays); each has a "_U" twin.
std::span<const char* const> controlPanelDisplays();

// Every area name a skin must provide for a window, in table order: for the control panel the
// plain layout's names and, separately, the advanced layout's.
QStringList requiredAreaNames(SkinWindowKind window, bool advancedLayout = false);

// An area event's name looked up in a window's table; "_U" names find their plain row.
struct AreaMatch {
  const AreaDef* def = nullptr;
  bool advancedTwin = false;  // matched through the "_U" suffix
};
std::optional<AreaMatch> findArea(SkinWindowKind window, const QString& name);

// The tooltip of an area: its literal, or its language line through `line`. Empty: none.
QString tooltipText(const AreaDef& def, const std::function<QString(int)>& line);
// A tooltip is broken into lines at every '@'.
QStringList tooltipLines(const QString& text);

// Where the shared tooltip shows for a mouse position (8 right, 12 down), and where the side
// panel's pop-up menus open (8 down).
inline QPoint tooltipAnchor(QPoint mouse) { return mouse + QPoint(8, 12); }
inline QPoint sidePanelMenuAnchor(QPoint mouse) { return mouse + QPoint(0, 8); }

// Where a menu area's pop-up menu opens, in the window's client coordinates.
QPoint popupPoint(SkinWindowKind window, const QRect& areaRect);

// The seek bar runs from 0 to 200. Times are rounded to the nearest integer, halves to even.
inline constexpr int kSeekBarMaximum = 200;
std::int64_t seekTarget(int position, std::int64_t duration);
// On a DVD the navigator jumps to hours:minutes:01 of the target (its seconds are dropped).
struct DvdTime {
  int hours, minutes, seconds;
};
DvdTime dvdSeekTime(int position, std::int64_t durationSeconds);

// What the volume and mute areas show (both layouts).
struct VolumeView {
  int position;      // "Volume", "Volume_U"
  bool mutePressed;  // "Mute", "Mute_U": pressed while sound is on
  QString muteText;  // "MuteType", "MuteType_U": "0" muted, "1" sounding
};
VolumeView volumeView(int volume, bool muted);

}  // namespace kv::skin
