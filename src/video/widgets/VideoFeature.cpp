/*
 * Registers the video page, the user-ratio dialog page and the picture commands with the feature
 * registry. Each command handler forwards its tag to the core's VideoDisplay, which clamps,
 * stores, announces and emits the signals that the pages and windows follow.
 */
#include "video/widgets/VideoFeature.h"

#include "video/widgets/UserRatioPage.h"
#include "video/widgets/VideoEffectsPage.h"

namespace kv::video {

namespace {
constexpr int kVideoPage = 3;
constexpr int kUserAspectTag = 6;
}  // namespace

void registerVideoFeature(core::FeatureRegistry& features) {
  core::PlayerCore& core = features.core();
  VideoDisplay& display = core.video();
  features.addSidePanelPage(
      kVideoPage, [&core](QWidget* parent) { return new VideoEffectsPage(core, parent); });
  features.addDialogPage(open::DialogMode::Aspect,
                         [](open_dialogs::DialogHost& host) { return new UserRatioPage(host); });

  input::CommandRegistry& commands = features.commands();
  // Tags: presets 0 .. 5 and 6 (user); aspect items 1 .. 6; zoom items their zoom.
  commands.add(QStringLiteral("video-preset"),
               {QStringLiteral("VideoPreset_1"), QStringLiteral("VideoPreset_2"),
                QStringLiteral("VideoPreset_3"), QStringLiteral("VideoPreset_4"),
                QStringLiteral("VideoPreset_5"), QStringLiteral("VideoPreset_6"),
                QStringLiteral("VideoPreset_9")},
               [&display](int preset) { display.choosePreset(preset); });
  QStringList aspects;
  for (int i = 1; i <= 6; ++i) aspects << QStringLiteral("AR%1").arg(i);
  commands.add(QStringLiteral("aspect-mode"), aspects, [&features, &display](int tag) {
    // The user's ratio is asked first; cancelling still chooses the mode with the stored ratio.
    if (tag == kUserAspectTag) features.showDialogPage(open::DialogMode::Aspect);
    // Tags 1 .. 6 become modes 0 .. 5, so the sixth item is mode 5, the user's ratio.
    display.setAspectMode(tag - 1);
  });
  QStringList zooms{QStringLiteral("DigitalZoomOff1")};
  // Ten controls: the off item and 2 X .. 10 X, whose tags are the zoom values zoomItemTag returns
  // (0, 20 .. 90, 99).
  for (int factor = 2; factor <= 10; ++factor) zooms << QStringLiteral("Zoom%1X1").arg(factor);
  commands.add(QStringLiteral("digital-zoom"), zooms,
               [&display](int zoom) { display.setZoom(zoom); });
  // The step tag is added to the current zoom. setZoom clamps the sum to 0 .. 99, so stepping past
  // either end changes nothing.
  commands.add(QStringLiteral("zoom-step"), {QStringLiteral("ZoomUp"), QStringLiteral("ZoomDown")},
               [&display](int step) { display.setZoom(display.zoom() + step); });
  const struct {
    const char* id;
    const char* control;
    int dx, dy;
  } shifts[] = {{"shift-picture-left", "VideoWindow_8", -1, 0},
                {"shift-picture-right", "VideoWindow_9", 1, 0},
                {"shift-picture-up", "VideoWindow_10", 0, -1},
                {"shift-picture-down", "VideoWindow_11", 0, 1}};
  // Each shift is captured by value because the table is local to this function;
  // VideoDisplay::shift turns each step of one into ten pixels.
  for (const auto& s : shifts)
    commands.add(QLatin1String(s.id), {QLatin1String(s.control)},
                 [&display, s](int) { display.shift(s.dx, s.dy); });
  commands.add(QStringLiteral("centre-picture"), {QStringLiteral("VideoWindow_12")},
               [&display](int) { display.centre(); });
  // Flipping again while already flipped still announces, as setFlip always does.
  commands.add(QStringLiteral("flip-display"), {QStringLiteral("VideoWindow_6")},
               [&display](int) { display.setFlip(true); });
  commands.add(QStringLiteral("normal-display"), {QStringLiteral("VideoWindow_4")},
               [&display](int) {
                 // Unflips only when flipped, so leaving desktop playback shows no flip text.
                 if (display.flipped()) display.setFlip(false);
                 display.setOnDesktop(false);
               });
  commands.add(QStringLiteral("desktop-playback"), {QStringLiteral("VideoWindow_5")},
               [&display](int) { display.setOnDesktop(true); });
}

}  // namespace kv::video
