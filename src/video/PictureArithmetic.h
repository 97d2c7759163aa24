#pragma once
// The picture's arithmetic, without a window or a pipeline: the seven colour presets, the colour
// values as videobalance takes them, the OSD texts of the colour and zoom controls, the aspect
// ratios of the six aspect modes, the destination rectangle of a mode, the digital zoom and the
// zoom item a zoom value ticks.

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace kv::video {

// The colour controls in the units of the Windows player's overlay colour controls: brightness
// 0 .. 10000 (normal 750), contrast and saturation 0 .. 20000 (normal 10000), hue -180 .. 180.
struct ColourValues {
  int brightness = 750;
  int contrast = 10000;
  int saturation = 10000;
  int hue = 0;
  bool operator==(const ColourValues&) const = default;
};

enum class Colour { Brightness, Contrast, Saturation, Hue };
inline constexpr Colour kColours[] = {Colour::Brightness, Colour::Contrast, Colour::Saturation,
                                      Colour::Hue};
inline constexpr int kUserPreset = 6;
inline constexpr int kPresetCount = 7;

int& valueOf(ColourValues& values, Colour colour);
int valueOf(const ColourValues& values, Colour colour);
// The slider's range of a colour (contrast and saturation stop at 14000).
int colourMinimum(Colour colour);
int colourMaximum(Colour colour);
int clampColour(Colour colour, int value);

// The values of presets 0 .. 5; any other index is the user preset (none here).
std::optional<ColourValues> presetValues(int preset);

// videobalance's properties for the values: 750, 10000, 10000, 0 are its neutral 0, 1, 1, 0,
// so neutral values leave the element in passthrough.
struct BalanceProperties {
  double brightness = 0;  // -1 .. 1
  double contrast = 1;    // 0 .. 2
  double saturation = 1;  // 0 .. 2
  double hue = 0;         // -1 .. 1
};
BalanceProperties balanceFor(const ColourValues& values);

// "00 %": rounded, halves away from zero, at least two digits, a minus sign when negative.
QString percentText(double percent);
// "Brightness: 08 %" .. "HUE: -50 %".
QString colourAnnouncement(Colour colour, int value);
// "Digital Zoom: 110 %".
QString zoomAnnouncement(int zoom);

// The aspect modes: 0 automatic, 1 4:3, 2 16:9, 3 1.85:1, 4 2.35:1, 5 the user's ratio. A mode
// outside 0 .. 5 is automatic. `automatic` is the picture's own display aspect.
double aspectRatio(int mode, double automatic, double userWidth, double userHeight);
// The picture fills the window's width at that ratio, centred in height, moved by the offsets;
// none when the ratio is not a positive finite number.
std::optional<QRect> destinationRect(double ratio, QSize window, QPoint offset);
// The digital zoom (0 .. 99) enlarges the centre: the rectangle grows about the window's centre
// by 1 + zoom / 99 (99: twice the size).
QRect zoomedRect(const QRect& destination, QSize window, int zoom);
inline constexpr int kMaxZoom = 99;
// The zoom item a value ticks: 0 off (0 .. 10), 20 "2 X" (11 .. 20) .. 90, 99 "10 X" (91 .. 99).
int zoomItemTag(int zoom);

}  // namespace kv::video
