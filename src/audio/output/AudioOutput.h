#pragma once
// The player's audio output, owned by the player core: the effects model over the chain
// settings every graph's DSP element gets, the speaker mode (the layout each graph is built
// with, and the rebuild of a playing graph when it changes), the channel mix, and the system
// mixer's volume and mute with their announcements. Qt Core; UI thread.
//
// A speaker-mode change while a source plays rebuilds the graph and goes on where it was: a
// file, a playlist entry or a Video CD track from its position (timer entry 7, 100 ms after the
// start); a DVD from the navigator's saved state; an audio CD is not restarted (its layout
// follows at the next start).

#include "audio/model/AudioEffectsModel.h"
#include "audio/model/LiveChainTarget.h"
#include "audio/output/GraphAudio.h"
#include "audio/output/SystemMixer.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

namespace kv::playback {
class FilterGraph;
class PlayerStateMachine;
class Transport;
}  // namespace kv::playback
namespace kv::status {
class TimerList;
}

namespace kv::audio {

class AudioOutput : public QObject, private AudioOutputControl {
  Q_OBJECT
 public:
  // `startSource` starts the record's current source (the core's own start).
  AudioOutput(playback::PlayerStateMachine& machine, playback::FilterGraph& graph,
              status::TimerList& timers, playback::Transport& transport,
              std::function<void()> startSource, QObject* parent = nullptr);
  ~AudioOutput() override;

  // Start-up: the system mixer, the speaker mode from "Output" (default 1) and the stored
  // effects into the chain, in their start-up order; then the stored volume to the mixer.
  void startUp();
  // The connection to the system mixer alone (startUp makes it when this has not). Its thread
  // is best started before the decoders load on the warm-up thread: a thread cannot start while
  // another one loads a library, and the mixer answers asynchronously anyway.
  void connectMixer();

  AudioEffectsModel& effects() { return *model_; }
  LiveChainTarget& chain() { return chain_; }
  SystemMixer& mixer() { return mixer_; }

  // --- commands
  void volumeUp(bool announce = true);
  void volumeDown(bool announce = true);
  // The control panel's slider (0 .. 100).
  void setVolume(int percent);
  void toggleMute();
  bool muted() const { return muted_; }
  // The stored "Volume" (what the control panel shows).
  int volume() const;
  void setChannelMix(ChannelMix mix);
  ChannelMix channelMix() const { return model_->channelMix(); }
  // AC-3 and DTS passed undecoded to a digital output that takes them ("Passthrough", off by
  // default), for graphs built from now on.
  void setPassthrough(bool on);
  bool passthrough() const;
  // The layout the graphs are built with now.
  int speakerMode() const { return graphAudio_->speakerMode(); }

 signals:
  // The control panel's volume display (VolumeScan): the stored volume and the mute.
  void volumeShown(int volume, bool muted);
  // The menus' marks of the mute item and the channel mix.
  void muteMarked(bool muted);
  void channelMixMarked(ChannelMix mix);

 private:
  // AudioOutputControl
  void setBalance(int balance) override;
  bool applySpeakerMode(int mode) override;

  void applyVolume();  // VolumeScan: the stored volume to the mixer, then the display
  void onMixerChanged(int percent, bool muted);
  void rebuildPlayingGraph();

  playback::PlayerStateMachine& machine_;
  playback::FilterGraph& graph_;
  status::TimerList& timers_;
  playback::Transport& transport_;
  std::function<void()> startSource_;
  LiveChainTarget chain_;
  std::unique_ptr<GraphAudio> graphAudio_;
  SystemMixer mixer_;
  std::unique_ptr<AudioEffectsModel> model_;
  bool muted_ = false;
  bool mixerTried_ = false;    // connectMixer ran
  std::int64_t reSeekNs_ = 0;  // where a rebuilt file goes on
};

}  // namespace kv::audio
