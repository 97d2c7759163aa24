#include "status/OsdDisplay.h"

#include "settings/SettingKeys.h"

namespace kv::status {

QString osdFontFamily(bool fullScreen) {
  return fullScreen ? QStringLiteral("KorvaneMatrix") : QStringLiteral("KorvaneMatrixSmall");
}

OsdColor osdColorFromSetting(int bgr) {
  const auto v = static_cast<unsigned>(bgr);
  return OsdColor{int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)};
}

int osdColorToSetting(const OsdColor& color) {
  auto byte = [](int c) { return unsigned(qBound(0, c, 255)); };
  return int(byte(color.red) | (byte(color.green) << 8) | (byte(color.blue) << 16));
}

OsdSettings readOsdSettings(settings::TypedStore& store) {
  namespace keys = settings::keys::video_effects;
  return OsdSettings{settings::read(keys::OSDID, store), settings::read(keys::OSDColor, store)};
}

QPoint placeOsdLabel(int corner, const QRect& video, int sidePanel, const QSize& label,
                     const QPoint& current) {
  const int left = video.left() + kOsdMargin;
  const int right = video.width() - sidePanel - label.width() - kOsdMargin;
  const int top = video.top() + kOsdMargin;
  const int bottom = video.height() - label.height() - kOsdMargin;
  switch (corner) {
    case 1: return {left, top};
    case 2: return {right, top};
    case 3: return {left, bottom};
    case 4: return {right, bottom};
    default: return current;
  }
}

OsdLabelLook osdLabelLook(const playback::PlayerState& state, const OsdView& view,
                          const OsdSettings& settings) {
  OsdLabelLook look;
  look.text = state.osdText;
  look.fontFamily = osdFontFamily(view.fullScreen);
  look.color = osdColorFromSetting(settings.color);
  look.visible = osdLabelVisible(view.osdChecked, state.hasVideo, view.graphActive);
  look.corner = settings.corner;
  return look;
}

std::array<int, 4> osdCornerPanelColors(int chosenCorner, int panelColor) {
  std::array<int, 4> colors{};  // black
  if (chosenCorner >= 1 && chosenCorner <= 4) colors[std::size_t(chosenCorner - 1)] = panelColor;
  return colors;
}

void chooseOsdCorner(int corner, settings::TypedStore& store) {
  settings::write(settings::keys::video_effects::OSDID, corner, store);
}

void chooseOsdColor(const OsdColor& color, settings::TypedStore& store) {
  settings::write(settings::keys::video_effects::OSDColor, osdColorToSetting(color), store);
}

}  // namespace kv::status
