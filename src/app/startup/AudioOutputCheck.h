#pragma once
// Is there anywhere to send sound? The player refuses to start without an audio output. The
// count comes from GStreamer's device monitor filtered on "Audio/Sink", which asks the sound
// server (PulseAudio, PipeWire) and ALSA alike; ALSA's own card count is 0 under a working sound
// server and autoaudiosink falls back to a fake sink, so neither can answer this.

#include <chrono>
#include <future>

class QWidget;

namespace kv::app {

// The count taken on a thread of its own, so that start-up can go on building the windows while
// the sound server answers. Initialises GStreamer when needed.
class AudioOutputCheck {
 public:
  AudioOutputCheck();  // starts the probe
  // Audio sinks present. A probe that has not answered `timeoutMs` after it started counts as no
  // device (it finishes, and frees its monitor, in the background). Asked once.
  int count(int timeoutMs = 5000);

 private:
  std::future<int> result_;
  std::chrono::steady_clock::time_point started_;
};

// Audio sinks present now, within `timeoutMs`.
inline int audioOutputCount(int timeoutMs = 5000) { return AudioOutputCheck().count(timeoutMs); }

// The refusal box: warning icon, text "The system not Found audio card!", caption "KorvaneDVD".
// Modal; returns when the user closes it.
void showNoAudioWarning(QWidget* parent);

// The box's texts, fixed in English whatever the language pack.
inline constexpr char kNoAudioText[] = "The system not Found audio card!";
inline constexpr char kNoAudioCaption[] = "KorvaneDVD";

}  // namespace kv::app
