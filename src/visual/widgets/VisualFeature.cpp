/*
 * Adds the visualisation to the player at start-up when the setting picks a kind and the video
 * window is a VideoView. The Visualiser is parented to that window and lives as long as it does.
 * Every controlsChanged runs follow, which starts or stops a 40 ms timer according to soundOnly.
 * Each tick of the timer takes one tapped block and passes it through mixChannels, the analysis,
 * the scene and the painter. The result goes to the video window as its idle picture. When a stop
 * finishes, the idle picture is cleared.
 */
#include "visual/widgets/VisualFeature.h"

#include "app/VideoView.h"
#include "settings/SettingKeys.h"
#include "visual/VisualAnalysis.h"
#include "visual/widgets/VisualPainter.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace kv::visual {

namespace {

// 40 ms is 25 blocks a second.
constexpr int kIntervalMs = 40;
constexpr int kSpectrumStartMaxY = 55;

// Everything the visualisation keeps for the run.
class Visualiser : public QObject {
 public:
  Visualiser(core::PlayerCore& core, app::VideoView& video, VisualKind kind)
      : QObject(&video), core_(core), video_(&video), kind_(kind) {
    // The same start value as Spectrum's default for maxY.
    spectrum_.maxY = kSpectrumStartMaxY;
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &Visualiser::drawBlock);
    connect(&core_, &core::PlayerCore::controlsChanged, this, &Visualiser::follow);
    connect(&core_.transport(), &playback::Transport::stopFinished, this,
            [this] { video_->setIdlePicture({}); });
  }

 private:
  bool soundOnly() const {
    const playback::PlayerState& s = core_.state();
    return s.playState == playback::PlayState::Playing && !s.hasVideo;
  }
  // The clock runs only while there is something to draw.
  void follow() {
    if (soundOnly() && !timer_.isActive()) timer_.start();
    if (!soundOnly() && timer_.isActive()) timer_.stop();
  }

  void drawBlock() {
    // The timer can fire before follow has stopped it. video_ is a QPointer, so it reads null once
    // the window is gone.
    if (!soundOnly() || !video_) return;
    const std::optional<playback::FilterGraph::AudioTap> tap = core_.graph().audioTap();
    // With no block to draw, the last picture stays on the window.
    if (!tap || tap->samples.empty()) return;
    const QSize window = video_->size();
    const int mainWidth = video_->window()->width();
    const QString title = QFileInfo(core_.state().mediaPath).fileName();
    const std::vector<float> mono = mixChannels(tap->samples, tap->channels);
    VisualPicture picture;
    if (kind_ == VisualKind::Waveform) {
      // One waveform value per pixel column of the video window.
      waveform_.numSamples = window.width();
      const std::vector<int> values = waveform_.analyse(mono);
      picture = scene_.waveform(values, window, mainWidth,
                                titleSize(title, VisualScene::kWaveformTitlePoints));
      waveform_.maxY = window.height();  // the next block is scaled with this
    } else {
      const std::vector<int> values = spectrum_.analyse(mono);
      picture = scene_.spectrum(values, window, mainWidth,
                                titleSize(title, VisualScene::kSpectrumTitlePoints));
      // Two thirds of the height: at h = 480 a full-scale bin reaches level 320, so its ring is
      // centred at y = 160.
      spectrum_.maxY = window.height() - window.height() / 3;
    }
    // image_ is reused from block to block; paintVisual makes a new image only when the size
    // changes.
    paintVisual(picture, title, image_);
    video_->setIdlePicture(image_);
  }

  core::PlayerCore& core_;
  QPointer<app::VideoView> video_;
  VisualKind kind_;
  QTimer timer_;
  Waveform waveform_;
  Spectrum spectrum_;
  VisualScene scene_;
  QImage image_;
};

}  // namespace

void registerVisualFeature(core::FeatureRegistry& features) {
  // Read once: a later change of the setting takes effect only on the next start.
  const VisualKind kind = visualKindOf(settings::read(settings::keys::audio_effects::VisID));
  auto* video = qobject_cast<app::VideoView*>(features.videoWindow());
  if (kind == VisualKind::None || !video) return;
  // Not deleted here: the video window owns it as its QObject parent.
  new Visualiser(features.core(), *video, kind);
}

}  // namespace kv::visual
