/*
 * Holds the picture's live state. Colour changes are clamped, kept in colours_, converted by
 * balanceFor and sent to the filter graph. Aspect, offset and zoom changes only emit
 * geometryChanged, so the window calls placement() again. The preset number, the user preset and
 * the user's ratio live in settings and are read when used.
 */
#include "video/VideoDisplay.h"

#include "settings/SettingKeys.h"

#include <algorithm>

namespace kv::video {

namespace keys = kv::settings::keys::video_effects;

namespace {
// One shift step moves the picture by ten pixels.
constexpr int kShiftStep = 10;

ColourValues storedUserPreset() {
  return {settings::read(keys::Brightness), settings::read(keys::Contrast),
          settings::read(keys::Saturation), settings::read(keys::Hue)};
}
}  // namespace

VideoDisplay::VideoDisplay(playback::FilterGraph& graph,
                           std::function<void(const QString&)> announce, QObject* parent)
    : QObject(parent), graph_(graph), announce_(std::move(announce)) {
  pushColours();
}

void VideoDisplay::loadPreset() {
  preset_ = settings::read(keys::PresetID);
  // Presets 0 .. 5 come from the table; 6 and any unknown number take the four values that
  // keepAsUserPreset stored.
  const ColourValues values = presetValues(preset_).value_or(storedUserPreset());
  // In slider order; each value that changes is applied and announced as its slider would.
  for (Colour c : kColours) apply(c, valueOf(values, c));
  emit coloursChanged();
}

void VideoDisplay::choosePreset(int preset) {
  settings::write(keys::PresetID, std::clamp(preset, 0, kUserPreset));
  loadPreset();
}

void VideoDisplay::setColour(Colour colour, int value) {
  apply(colour, value);
  emit coloursChanged();
}

void VideoDisplay::apply(Colour colour, int value) {
  value = clampColour(colour, value);
  int& current = valueOf(colours_, colour);
  // Skipping equal values keeps a reload of the same preset from pushing the graph again or
  // repeating OSD texts.
  if (current == value) return;  // a slider only reports real changes
  current = value;
  pushColours();
  // Nothing is announced while no graph runs, e.g. when a preset loads before playback.
  if (graph_.graphActive() && announce_) announce_(colourAnnouncement(colour, value));
}

void VideoDisplay::pushColours() {
  const BalanceProperties p = balanceFor(colours_);
  graph_.setColourBalance({p.brightness, p.contrast, p.saturation, p.hue});
}

void VideoDisplay::keepAsUserPreset() {
  settings::write(keys::Brightness, colours_.brightness);
  settings::write(keys::Contrast, colours_.contrast);
  settings::write(keys::Saturation, colours_.saturation);
  settings::write(keys::Hue, colours_.hue);
  // The reload finds the values just written equal to the current ones, so it announces nothing
  // and only emits coloursChanged. If the user preset was already chosen, no signal is emitted.
  if (preset_ != kUserPreset) choosePreset(kUserPreset);
}

void VideoDisplay::setFlip(bool flip) {
  flip_ = flip;
  graph_.setVerticalFlip(flip);
  // Announced on every call, even when the flip state did not change.
  if (announce_) announce_(flip ? QStringLiteral("Screen Flip") : QStringLiteral("Screen Normal"));
  emit flipChanged();
}

void VideoDisplay::setOnDesktop(bool desktop) {
  if (desktop == desktop_) return;
  desktop_ = desktop;
  emit desktopChanged();
}

int VideoDisplay::aspectMode() const { return settings::read(keys::AspectMode); }

void VideoDisplay::setAspectMode(int mode) {
  // Stored unchecked; aspectRatio treats a mode outside 0 .. 5 as automatic.
  settings::write(keys::AspectMode, mode);
  emit geometryChanged();
}

void VideoDisplay::shift(int dx, int dy) {
  offset_ += QPoint(dx * kShiftStep, dy * kShiftStep);
  emit geometryChanged();
}

void VideoDisplay::centre() {
  offset_ = {};
  emit geometryChanged();
}

void VideoDisplay::setZoom(int zoom) {
  zoom = std::clamp(zoom, 0, kMaxZoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  if (announce_) announce_(zoomAnnouncement(zoom));
  emit geometryChanged();
}

std::optional<QRect> VideoDisplay::placement(QSize window, double displayAspect) const {
  // The user's ratio is read on each call, so a ratio stored by the ratio page counts at the next
  // placement.
  const double ratio = aspectRatio(aspectMode(), displayAspect, settings::read(keys::AspectUserW),
                                   settings::read(keys::AspectUserH));
  const std::optional<QRect> destination = destinationRect(ratio, window, offset_);
  if (!destination) return std::nullopt;
  return zoomedRect(*destination, window, zoom_);
}

}  // namespace kv::video
