#include "audio/output/AudioOutput.h"

#include "audio/output/SpeakerLayouts.h"
#include "audio/output/VolumeSteps.h"
#include "playback/FilterGraph.h"
#include "playback/PlayerState.h"
#include "playback/Transport.h"
#include "settings/SettingKeys.h"
#include "status/TimerList.h"

#include <QLoggingCategory>

namespace kv::audio {

namespace ae = kv::settings::keys::audio_effects;
using playback::PlayState;
using playback::SourceKind;

namespace {
Q_LOGGING_CATEGORY(lcAudio, "kv.audio")
}  // namespace

AudioOutput::AudioOutput(playback::PlayerStateMachine& machine, playback::FilterGraph& graph,
                         status::TimerList& timers, playback::Transport& transport,
                         std::function<void()> startSource, QObject* parent)
    : QObject(parent),
      machine_(machine),
      graph_(graph),
      timers_(timers),
      transport_(transport),
      startSource_(std::move(startSource)),
      graphAudio_(std::make_unique<GraphAudio>(graph.pipeline(), chain_)),
      mixer_(this) {
  AudioOutputControl& control = *this;
  model_ = std::make_unique<AudioEffectsModel>(
      chain_, control, [this] { return playback::isDvdKind(machine_.state().sourceKind); }, this);
  connect(&mixer_, &SystemMixer::changed, this, &AudioOutput::onMixerChanged);
  // AudioEffectsUpdate ends by redrawing the control panel's volume.
  connect(model_.get(), &AudioEffectsModel::volumeDisplayChanged, this,
          [this] { emit volumeShown(volume(), muted_); });
  connect(&mixer_, &SystemMixer::availabilityChanged, this, [this](bool available) {
    qCInfo(lcAudio) << "system mixer" << (available ? "answers" : "gone");
    if (available) {
      // The mixer's own volume stands (its first report becomes the stored volume); the stream
      // plays at full level under it.
      graphAudio_->setStreamVolume(false, 100, false);
      mixer_.setBalance(settings::read(ae::Balance));
    } else {
      applyVolume();
    }
  });
}

AudioOutput::~AudioOutput() = default;

void AudioOutput::startUp() {
  // Timer entry 7 goes back to where a rebuilt source was, to the nanosecond.
  timers_.setHandler(playback::TimerEntry::ReSeek, [this] { graph_.seekNs(reSeekNs_); });
  connectMixer();
  graphAudio_->setSpeakerMode(settings::read(ae::Output));
  graphAudio_->setPassthrough(settings::read(ae::Passthrough));
  graph_.setEncodedAudioPassthrough(settings::read(ae::Passthrough));
  model_->applyAtStartup();
  // Until the mixer answers, the stream carries the stored volume. The system's volume is not
  // set at start: starting a player should not move the desktop's volume.
  applyVolume();
}

void AudioOutput::connectMixer() {
  if (mixerTried_) return;
  mixerTried_ = true;
  // KORVANEDVD_NO_SYSTEM_MIXER: the stream's own volume only (scripts, the fallback's test).
  if (qEnvironmentVariableIsEmpty("KORVANEDVD_NO_SYSTEM_MIXER") &&
      !mixer_.connectToServer(QStringLiteral("KorvaneDVD Orlith")))
    qCWarning(lcAudio) << "no system mixer: the stream's own volume is used";
}

int AudioOutput::volume() const { return settings::read(ae::Volume); }

// ------------------------------------------------------------------------------------ volume

void AudioOutput::applyVolume() {
  const int v = volume();
  const bool inRange = v >= 0 && v <= 100;
  if (mixer_.available()) {
    if (inRange) mixer_.setVolume(v);
    graphAudio_->setStreamVolume(false, 100, false);
  } else {
    graphAudio_->setStreamVolume(true, inRange ? v : 100, muted_);
  }
  emit volumeShown(v, muted_);
}

void AudioOutput::volumeUp(bool announce) {
  const int v = volumeAfterUp(volume());
  settings::write(ae::Volume, v);
  applyVolume();
  if (announce) transport_.postOsdMessage(volumeAnnouncement(v));
}

void AudioOutput::volumeDown(bool announce) {
  const int v = volumeAfterDown(volume());
  settings::write(ae::Volume, v);
  applyVolume();
  if (announce) transport_.postOsdMessage(volumeAnnouncement(v));
}

void AudioOutput::setVolume(int percent) {
  if (percent < 0 || percent > 100 || percent == volume()) return;
  settings::write(ae::Volume, percent);
  applyVolume();
}

void AudioOutput::toggleMute() {
  muted_ = !muted_;
  emit muteMarked(muted_);
  if (mixer_.available()) mixer_.setMute(muted_);
  applyVolume();
}

void AudioOutput::onMixerChanged(int percent, bool muted) {
  // The system's volume moved (the desktop, another program, or the player's own change
  // coming back): the stored volume and the displays follow it, so the next step starts there.
  if (percent != volume()) settings::write(ae::Volume, percent);
  if (muted != muted_) {
    muted_ = muted;
    emit muteMarked(muted_);
  }
  emit volumeShown(percent, muted_);
}

void AudioOutput::setBalance(int balance) {
  // Over the stored volume, which follows the mixer, so the level stays where it is.
  if (mixer_.available()) mixer_.setBalance(balance, volume());
}

void AudioOutput::setPassthrough(bool on) {
  settings::write(ae::Passthrough, on);
  graphAudio_->setPassthrough(on);
  graph_.setEncodedAudioPassthrough(on);
}

bool AudioOutput::passthrough() const { return settings::read(ae::Passthrough); }

// ------------------------------------------------------------------------------- channel mix

void AudioOutput::setChannelMix(ChannelMix mix) {
  model_->setChannelMix(mix);
  emit channelMixMarked(mix);
}

// ------------------------------------------------------------------------------ speaker mode

bool AudioOutput::applySpeakerMode(int mode) {
  if (!speakerLayout(mode)) return false;  // no such mode: nothing is written or rebuilt
  // The same layout again (the page loading after a skin or language switch) keeps the graph.
  if (mode == graphAudio_->speakerMode()) return true;
  graphAudio_->setSpeakerMode(mode);
  qCInfo(lcAudio) << "speaker mode" << mode << speakerLayout(mode)->name.data();
  if (graph_.graphActive()) rebuildPlayingGraph();
  return true;
}

void AudioOutput::rebuildPlayingGraph() {
  const playback::PlayerState& s = machine_.state();
  if (s.sourceKind == SourceKind::AudioCd || s.sourceKind == SourceKind::None) return;
  playback::PlayerFields& f = machine_.fields();
  // The start that follows is a restart: the chapter, bookmark and stream lists stay.
  f.rerendering = true;
  const bool dvd = playback::isDvdKind(s.sourceKind);
  std::vector<std::uint8_t> place;
  std::int64_t position = 0;
  if (dvd) {
    if (kv::dvd::INavigator* nav = graph_.dvdNavigator()) place = nav->saveState();
  } else {
    position = graph_.positionNs().value_or(0);
  }
  if (s.playState == PlayState::Paused) graph_.run();
  graph_.stopAndClear();
  machine_.transition(PlayState::Stopped);
  startSource_();
  // The start has read the flag. The DVD keeps its main-title mark across the rebuild, so its
  // next chapter start builds no stream menus anyway; a later source starts afresh.
  f.rerendering = false;
  if (dvd) {
    kv::dvd::INavigator* nav = graph_.dvdNavigator();
    if (nav && !place.empty() && !nav->restoreState(place))
      qCWarning(lcAudio) << "the DVD did not take its place back after the rebuild";
  } else if (position > 0) {
    reSeekNs_ = position;
    timers_.start(playback::TimerEntry::ReSeek);
  }
}

}  // namespace kv::audio
