/*
 * Declares the two adaptors that put the player on D-Bus. Each Q_CLASSINFO names the interface,
 * and each Q_PROPERTY name is the D-Bus property name. The public slots, named as the D-Bus
 * methods, become the interface's methods. Both adaptors keep a reference to the MprisService they
 * are built with, which is also their QObject parent, so they are deleted with it.
 */
#pragma once
// The two MPRIS 2 interfaces on the bus, a thin layer: each property and method forwards to
// the MprisService the adaptor belongs to (its parent), which reads and drives the player.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace kv::mpris {

class MprisService;

// org.mpris.MediaPlayer2
class RootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ canQuit)
  Q_PROPERTY(bool CanRaise READ canRaise)
  Q_PROPERTY(bool HasTrackList READ hasTrackList)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
 public:
  // service must not be null: it becomes the parent and is dereferenced into service_.
  explicit RootAdaptor(MprisService* service);

  // These are fixed answers: quitting and raising are always offered, and no track list is
  // exported.
  bool canQuit() const { return true; }
  bool canRaise() const { return true; }
  bool hasTrackList() const { return false; }
  QString identity() const;
  QString desktopEntry() const;
  QStringList supportedUriSchemes() const;
  QStringList supportedMimeTypes() const;

 public slots:
  void Raise();
  void Quit();

 private:
  MprisService& service_;
};

// org.mpris.MediaPlayer2.Player
class PlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
  Q_PROPERTY(double Rate READ rate)
  Q_PROPERTY(double MinimumRate READ minimumRate)
  Q_PROPERTY(double MaximumRate READ maximumRate)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(double Volume READ volume WRITE setVolume)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
  Q_PROPERTY(bool CanPlay READ canPlay)
  Q_PROPERTY(bool CanPause READ canPause)
  Q_PROPERTY(bool CanSeek READ canSeek)
  Q_PROPERTY(bool CanControl READ canControl)
 public:
  explicit PlayerAdaptor(MprisService* service);

  QString playbackStatus() const;
  double rate() const;
  double minimumRate() const;
  double maximumRate() const;
  QVariantMap metadata() const;
  double volume() const;
  void setVolume(double volume);
  qlonglong position() const;
  bool canGoNext() const;
  bool canGoPrevious() const;
  bool canPlay() const;
  bool canPause() const;
  bool canSeek() const;
  // Control is always reported as possible; the other Can values come from the service's map.
  bool canControl() const { return true; }

 public slots:
  void Play();
  void Pause();
  void PlayPause();
  void Stop();
  void Next();
  void Previous();
  // Offset is relative to the current position, while SetPosition's Position is absolute; both are
  // forwarded unchanged.
  void Seek(qlonglong Offset);
  void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
  void OpenUri(const QString& Uri);

 signals:
  void Seeked(qlonglong Position);

 private:
  // Reads the service's property map, not QObject's properties. Declaring it here hides
  // QObject::property for calls made on a PlayerAdaptor.
  QVariant property(const char* name) const;
  MprisService& service_;
};

}  // namespace kv::mpris
