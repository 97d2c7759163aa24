#pragma once
// The player on the session bus as an MPRIS 2 media player (bus name
// org.mpris.MediaPlayer2.korvanedvd, object /org/mpris/MediaPlayer2), so media keys, desktop
// widgets and playerctl see and drive it.
//
// It drives the player as the user does: the commands of the command registry ("Play1",
// "Stop1", "NextChapter1", "PreviousChapter1", the volume slider's "Volume"), only while the
// control-state rules leave them available, as a hot key would; seeks go through the transport
// (as the go-to-time command does) and OpenUri through the open commands (as a drop
// opens). It reads the play-state record, the graph's position and the stored volume, and says
// what changed with org.freedesktop.DBus.Properties.PropertiesChanged (never for Position) and
// Seeked after a seek or a jump. The mapping to MPRIS values is MprisValues.h; the D-Bus
// adaptors (MprisAdaptors.h) only forward to this object.
//
// The program starts it once the windows are up, in the first (single) instance only; without
// a session bus, or with the name taken, it logs a line and the player runs on without it.
// UI thread only.

#include "mpris/MprisValues.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QObject>

#include <functional>

namespace kv::core {
class PlayerCore;
}

namespace kv::mpris {

class PlayerAdaptor;

class MprisService : public QObject, protected QDBusContext {
  Q_OBJECT
 public:
  // What the windows do for the root interface's Raise and Quit (Quit: the program's normal
  // shutdown, as closing the main window).
  struct Hooks {
    std::function<void()> raise;
    std::function<void()> quit;
  };

  MprisService(core::PlayerCore& core, Hooks hooks, QObject* parent = nullptr);
  ~MprisService() override;

  // Registers the object and claims the bus name on `bus`; false (logged, nothing shown) when
  // there is no bus or the name is taken.
  bool start(QDBusConnection bus = QDBusConnection::sessionBus());
  bool isRegistered() const { return registered_; }

  // --- What the adaptors read
  PlayerFacts facts() const;
  std::int64_t positionUs() const;
  QVariantMap properties() const { return playerProperties(facts()); }
  // The MIME types the desktop entry lists (the shipped extension table); empty without it.
  QStringList supportedMimeTypes() const { return mimeTypes_; }

  // --- What the adaptors ask (org.mpris.MediaPlayer2)
  void raise();
  void quit();
  // --- (org.mpris.MediaPlayer2.Player)
  void play();
  void pause();
  void playPause();
  void stop();
  void next();
  void previous();
  void seek(qlonglong offsetUs);
  void setPosition(const QString& trackIdPath, qlonglong positionUs);
  void openUri(const QString& uri);
  void setVolume(double volume);

 private:
  // Reads the facts again: PropertiesChanged for what differs, Seeked after a jump.
  void update();
  void checkForJump();
  void seekToSecond(std::int64_t second);
  bool runCommand(const char* control);
  void sendPropertiesChanged(const char* interface, const QVariantMap& changed);

  core::PlayerCore& core_;
  Hooks hooks_;
  QDBusConnection bus_{QString()};
  PlayerAdaptor* player_ = nullptr;
  bool registered_ = false;
  QStringList mimeTypes_;
  int sourceNumber_ = 0;
  QVariantMap shown_;  // the properties last announced
  // The last position reading, for the jump check.
  std::int64_t lastPositionUs_ = 0;
  QString lastTrackId_;
  QElapsedTimer sinceLastReading_;
  // A seek asked over the bus: Seeked follows once the position moved, or after a short while.
  bool seekAsked_ = false;
  QElapsedTimer sinceSeekAsked_;
};

}  // namespace kv::mpris
