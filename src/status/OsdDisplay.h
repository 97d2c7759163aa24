#pragma once
// How the on-screen display label is shown: its text, font, colour, corner and visibility, as
// values the video window's label applies. The message text itself comes from
// Transport::postOsdMessage and the main tick; this file only decides how it appears.

#include "playback/PlayerState.h"
#include "settings/TypedStore.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace kv::status {

inline constexpr int kOsdMargin = 12;              // pixels between the label and its corner
inline constexpr int kOsdFontPixelHeight = 13;     // the label's font height, never changed
inline constexpr int kOsdDefaultColor = 0xFFFF00;  // aqua as 0x00BBGGRR

// The dot-matrix family: the large one while the video window is full screen.
QString osdFontFamily(bool fullScreen);

// Windows colour values hold red in the low byte: 0x00BBGGRR.
struct OsdColor {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const OsdColor&, const OsdColor&) = default;
};
OsdColor osdColorFromSetting(int bgr);
int osdColorToSetting(const OsdColor& color);

// The OSD settings, read where they are used ("Video Effects"/"OSDID" and "OSDColor").
struct OsdSettings {
  int corner = 1;  // 1 top left, 2 top right, 3 bottom left, 4 bottom right
  int color = kOsdDefaultColor;
};
OsdSettings readOsdSettings(settings::TypedStore& store = settings::mainSettings());

// The label's top-left corner for `corner`: `video` is the video window's bounds, `sidePanel`
// the width of the side panel docked inside it on the right, `label` the size of the label
// with its current text. A corner outside 1..4 leaves the label at `current`.
QPoint placeOsdLabel(int corner, const QRect& video, int sidePanel, const QSize& label,
                     const QPoint& current);

// Shown only while the OSD is switched on (`OSDonoff1`) and a graph with video is active.
constexpr bool osdLabelVisible(bool osdChecked, bool hasVideo, bool graphActive) {
  return osdChecked && hasVideo && graphActive;
}

// What the label shows now.
struct OsdLabelLook {
  QString text;
  QString fontFamily;
  int fontPixelHeight = kOsdFontPixelHeight;
  OsdColor color;
  bool visible = false;
  int corner = 1;  // where the label sits (placeOsdLabel)
};

struct OsdView {
  bool osdChecked = true;  // `OSDonoff1`, on at every start (not stored)
  bool graphActive = false;
  bool fullScreen = false;
};

OsdLabelLook osdLabelLook(const playback::PlayerState& state, const OsdView& view,
                          const OsdSettings& settings);

// The four corner panels of the side panel's video page, by Tag 1..4: the chosen one in the
// skin's panel colour, the others black (colours as 0x00BBGGRR).
std::array<int, 4> osdCornerPanelColors(int chosenCorner, int panelColor);

// The corner pictures and the colour button: store the choice. The caller then re-places the
// label.
void chooseOsdCorner(int corner, settings::TypedStore& store = settings::mainSettings());
void chooseOsdColor(const OsdColor& color, settings::TypedStore& store = settings::mainSettings());

}  // namespace kv::status
