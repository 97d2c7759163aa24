#pragma once
// Where the main window and the control panel sit, and what the skin information file
// ("SkinInf.ini") of the unpacked skin says.

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

namespace kv::skin {

// Offsets of the control panel from the main window, section "FormPos" of "SkinInf.ini".
struct FormPos {
  int left1024 = 56;  // "1024LEFT": screens wider than 800 pixels
  int top1024 = 8;    // "1024TOP"
  int left800 = 28;   // "800LEFT": screens 800 pixels wide or less
  int top800 = 6;     // "800TOP"
};

struct SkinInfo {
  // "Panel"/"PanelColor": a Windows colour value, red in the low byte (default navy).
  std::uint32_t panelColor = 8388608;
  FormPos formPos;
  // The same colour as 0xAARRGGBB.
  std::uint32_t panelArgb() const;
};

// Reads "SkinInf.ini"; missing keys (or a missing file) keep their defaults.
SkinInfo readSkinInfo(const QString& path);

struct Placement {
  QRect mainWindow;     // position and size of the main window
  QPoint controlPanel;  // top-left corner of the control panel
};

// The placement table: the main window is 600 x 450 (550 x 412 on screens 800 pixels wide or
// less), centred horizontally and raised by a twelfth (a ninth) of the screen height; the
// control panel hangs below it at the skin's offsets. `screen` is the available screen area.
Placement placeWindows(const QRect& screen, const FormPos& pos);

}  // namespace kv::skin
