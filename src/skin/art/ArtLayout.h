#pragma once
// Where the areas of the shipped skins sit: one table per window and layout, shared by the
// three looks, so every shipped skin carries every area name the program reacts to.

#include <QRect>
#include <QSize>
#include <QString>

#include <span>

namespace kv::skin::art {

enum class Glyph {
  None,
  Menu,
  Help,
  Minimize,
  FullScreen,
  Power,
  ZoomIn,
  ZoomOut,
  Source,
  DvdMenu,
  Chapter,
  Bookmark,
  Capture,
  Play,
  Pause,
  Stop,
  Step,
  Eject,
  Previous,
  Next,
  Backward,
  Forward,
  SpeedDown,
  SpeedUp,
  Clock,
  Repeat,
  Effect,
  VolumeUp,
  VolumeDown,
  Speaker,
  Configure,
  Skins,
  About,
  PanelOpen,
  PanelClose,
  Close,
  Left,
  Right,
  Up,
  Down,
  Enter,
  Stereo,
  VirtualSurround,
  Surround,
  Note,
  File,  // the status displays
};

enum class Kind { Button, TwoState, Slider, Text, Switch, Client };
enum class Align { Left, Center, Right };

struct ArtArea {
  const char* name;
  Kind kind;
  int x, y, w, h;
  Glyph glyph;
  const char* label;              // text drawn on the button (or initial text of a display)
  const char* anchors = nullptr;  // nullptr: left top
  int fontPixels = 0;             // displays
  Align align = Align::Left;
  const char* unit = nullptr;  // drawn in the picture just right of a display ("X")
};

struct ArtWindow {
  const char* file;  // skin file name
  QSize size;
  std::span<const ArtArea> areas;
  std::span<const ArtArea> advanced;  // second layout (control panel)
  QSize advancedSize;
};

const ArtWindow& mainWindowLayout();
const ArtWindow& controlPanelLayout();
const ArtWindow& dialogLayout();
const ArtWindow& popupLayout();

}  // namespace kv::skin::art
