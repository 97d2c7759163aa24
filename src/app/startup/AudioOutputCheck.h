#pragma once
// Is there anywhere to send sound? The player refuses to start without an audio output. The
// count comes from GStreamer's device monitor filtered on "Audio/Sink", which asks the sound
// server (PulseAudio, PipeWire) and ALSA alike; ALSA's own card count is 0 under a working sound
// server and autoaudiosink falls back to a fake sink, so neither can answer this.

class QWidget;

namespace kv::app {

// Audio sinks present now. The monitor is started, listed and stopped within `timeoutMs`; a
// provider that hangs longer counts as no device. Initialises GStreamer when needed.
int audioOutputCount(int timeoutMs = 5000);

// The refusal box: warning icon, text "The system not Found audio card!", caption "KorvaneDVD".
// Modal; returns when the user closes it.
void showNoAudioWarning(QWidget* parent);

// The box's texts, fixed in English whatever the language pack.
inline constexpr char kNoAudioText[] = "The system not Found audio card!";
inline constexpr char kNoAudioCaption[] = "KorvaneDVD";

}  // namespace kv::app
