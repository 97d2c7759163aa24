/*
 * Turns the picture's settings into numbers and texts, touching no window or pipeline. Preset rows
 * become ColourValues, and those become videobalance's properties. Values become OSD percent
 * strings. An aspect mode and a window size become a destination rectangle, which zoomedRect then
 * grows about the window's centre.
 */
#include "video/PictureArithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kv::video {

namespace {
// Brightness, contrast, saturation and hue of presets 0 .. 5 ("Default", "Theater", "Vivid",
// "Bright", "Elegantly", "Black White").
constexpr std::array<int, 24> kPresets = {
    750,  10000, 10000, 0,  //
    1800, 11000, 10000, 0,  //
    2200, 12516, 12888, 0,  //
    4000, 14000, 12888, 0,  //
    888,  11000, 6600,  0,  //
    1972, 10988, 0,     0,
};
constexpr int kNeutralBrightness = 750;
}  // namespace

namespace {
// The member of `v` that holds colour `c`, for both constnesses.
template <typename Values>
auto& memberOf(Values& v, Colour c) {
  // A value outside the four enumerators also lands on hue, so a member is always returned.
  switch (c) {
    case Colour::Brightness: return v.brightness;
    case Colour::Contrast: return v.contrast;
    case Colour::Saturation: return v.saturation;
    case Colour::Hue: break;
  }
  return v.hue;
}
}  // namespace

int& valueOf(ColourValues& v, Colour c) { return memberOf(v, c); }

int valueOf(const ColourValues& v, Colour c) { return memberOf(v, c); }

int colourMinimum(Colour c) { return c == Colour::Hue ? -180 : 0; }

int colourMaximum(Colour c) {
  switch (c) {
    case Colour::Brightness: return 10000;
    case Colour::Contrast:
    case Colour::Saturation: return 14000;
    case Colour::Hue: break;
  }
  return 180;
}

int clampColour(Colour c, int value) {
  return std::clamp(value, colourMinimum(c), colourMaximum(c));
}

std::optional<ColourValues> presetValues(int preset) {
  // Index 6 (the user preset) and any other index give none. The values start at element preset *
  // 4, e.g. element 8 for preset 2.
  if (preset < 0 || preset > 5) return std::nullopt;
  const auto row = std::size_t(preset) * 4;
  return ColourValues{kPresets[row], kPresets[row + 1], kPresets[row + 2], kPresets[row + 3]};
}

BalanceProperties balanceFor(const ColourValues& v) {
  BalanceProperties p;
  // Brightness bends at its normal value: below it darkens to -1, above it brightens to 1.
  p.brightness = v.brightness <= kNeutralBrightness
                     ? double(v.brightness - kNeutralBrightness) / kNeutralBrightness
                     : double(v.brightness - kNeutralBrightness) / (10000 - kNeutralBrightness);
  // Dividing by 10000 makes 10000 the neutral 1 and the slider's top value 14000 become 1.4; hue's
  // -180 .. 180 becomes -1 .. 1.
  p.contrast = std::clamp(v.contrast / 10000.0, 0.0, 2.0);
  p.saturation = std::clamp(v.saturation / 10000.0, 0.0, 2.0);
  p.hue = std::clamp(v.hue / 180.0, -1.0, 1.0);
  // Clamped last because a brightness outside 0 .. 10000 would leave -1 .. 1; in range, 0 gives -1
  // and 5375 gives 4625 / 9250 = 0.5.
  p.brightness = std::clamp(p.brightness, -1.0, 1.0);
  return p;
}

QString percentText(double percent) {
  const long rounded = std::lround(percent);  // halves away from zero
  QString digits = QString::number(std::labs(rounded)).rightJustified(2, QLatin1Char('0'));
  return (rounded < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" %");
}

QString colourAnnouncement(Colour c, int value) {
  static const char* const kPrefixes[] = {"Brightness: ", "Contrast: ", "Saturation: ", "HUE: "};
  // The prefixes follow the enum's order. Brightness 750 gives 7.5, shown as "08 %", and hue -90
  // gives "-50 %".
  return QLatin1String(kPrefixes[int(c)]) + percentText(100.0 * value / colourMaximum(c));
}

QString zoomAnnouncement(int zoom) {
  // Zoom 0 gives "100 %", 10 gives 110.1 shown as "110 %", and 99 gives "200 %".
  return QStringLiteral("Digital Zoom: ") + percentText(zoom / 99.0 * 100 + 100);
}

double aspectRatio(int mode, double automatic, double userWidth, double userHeight) {
  switch (mode) {
    case 1: return 4.0 / 3.0;
    case 2: return 16.0 / 9.0;
    case 3: return 1.85;
    case 4: return 2.35;
    case 5: return userWidth / userHeight;
    default: return automatic;
  }
}

std::optional<QRect> destinationRect(double ratio, QSize window, QPoint offset) {
  // A ratio that is infinite or NaN, as a user width over a zero height would be, gives none.
  if (!std::isfinite(ratio) || ratio <= 0) return std::nullopt;
  const double exact = window.width() / ratio;
  // Heights beyond ten million pixels are refused so that the int conversion cannot overflow.
  if (!std::isfinite(exact) || std::abs(exact) > 1e7) return std::nullopt;
  const int height = int(std::nearbyint(exact));  // ties to even, as the default rounding mode
  // An 800 x 600 window at 16:9 gives height 450 and top 75 plus the offset; a picture taller than
  // the window gets a negative top.
  const int top = (window.height() - height) / 2 + offset.y();  // truncates toward zero
  return QRect(offset.x(), top, window.width(), height);
}

QRect zoomedRect(const QRect& destination, QSize window, int zoom) {
  zoom = std::clamp(zoom, 0, kMaxZoom);
  if (zoom == 0) return destination;
  const double scale = 1.0 + zoom / 99.0;
  const double cx = window.width() / 2.0, cy = window.height() / 2.0;
  const auto grown = [&](double v, double centre) {
    // At zoom 99 (scale 2) in an 800-wide window, a left edge at 0 moves to 400 + (0 - 400) * 2 =
    // -400.
    return int(std::lround(centre + (v - centre) * scale));
  };
  const int left = grown(destination.left(), cx), top = grown(destination.top(), cy);
  const int right = grown(destination.left() + destination.width(), cx);
  const int bottom = grown(destination.top() + destination.height(), cy);
  return QRect(left, top, right - left, bottom - top);
}

int zoomItemTag(int zoom) {
  if (zoom <= 10) return 0;
  if (zoom > 90) return 99;
  // Rounds up to a multiple of ten: 15 and 20 give 20, and 21 gives 30.
  return (zoom + 9) / 10 * 10;
}

}  // namespace kv::video
