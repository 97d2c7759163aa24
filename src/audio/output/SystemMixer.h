#pragma once
// The system mixer: the default output's volume, mute and balance through libpulse (PipeWire's
// PulseAudio server speaks the same protocol). libpulse runs its own thread; what it learns
// reaches the UI thread as `changed`, also when another program or the desktop moved the
// volume. Setters take effect once the server answers; until then (or when none answers)
// `available()` is false and the player falls back to its stream's own volume.
//
// UI thread only, except for the libpulse callbacks inside.

#include <QObject>
#include <QString>

#include <memory>

namespace kv::audio {

class SystemMixer : public QObject {
  Q_OBJECT
 public:
  explicit SystemMixer(QObject* parent = nullptr);
  ~SystemMixer() override;

  // Connects to the sound server of the session (PULSE_SERVER, else the default); false when
  // it cannot even start. The answer comes later through availabilityChanged.
  bool connectToServer(const QString& applicationName);
  bool available() const { return available_; }

  // The default output's volume in percent of its normal level (0..100 are set; other values
  // are refused and change nothing), its mute, and the balance of its channels (-100 all
  // left .. 100 all right: the other side is scaled by (100 - |balance|) / 100).
  void setVolume(int percent);
  void setMute(bool muted);
  // The balance spreads `percent` (the player's volume) over the channels; without one it rides
  // on the output's volume as the server reports it next.
  void setBalance(int balance, int percent = -1);

  // What the server last reported.
  int volume() const { return volume_; }
  bool muted() const { return muted_; }

 signals:
  void availabilityChanged(bool available);
  // The default output's volume or mute changed (by the player or from outside).
  void changed(int volumePercent, bool muted);

 private:
  struct Pulse;
  void onServerState(bool ready);
  void onSinkInfo(int percent, bool muted);

  std::unique_ptr<Pulse> pulse_;
  bool available_ = false;
  int volume_ = -1;
  bool muted_ = false;
};

}  // namespace kv::audio
