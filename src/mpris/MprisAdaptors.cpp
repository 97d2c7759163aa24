/*
 * Implements the two bus interfaces by forwarding. The Player's state getters read the service's
 * property map under the D-Bus property name, position asks the service directly, and each method
 * slot calls the matching service method.
 */
#include "mpris/MprisAdaptors.h"

#include "mpris/MprisService.h"

namespace kv::mpris {

// --------------------------------------------------------------------- org.mpris.MediaPlayer2

RootAdaptor::RootAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(*service) {}

// Identity and desktop entry come from Latin-1 constants, and the URI schemes come from a free
// function rather than from the service.
QString RootAdaptor::identity() const { return QString::fromLatin1(kIdentity); }
QString RootAdaptor::desktopEntry() const { return QString::fromLatin1(kDesktopEntry); }
QStringList RootAdaptor::supportedUriSchemes() const { return mpris::supportedUriSchemes(); }
QStringList RootAdaptor::supportedMimeTypes() const { return service_.supportedMimeTypes(); }
void RootAdaptor::Raise() { service_.raise(); }
void RootAdaptor::Quit() { service_.quit(); }

// -------------------------------------------------------------- org.mpris.MediaPlayer2.Player

PlayerAdaptor::PlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(*service) {}

// A name missing from the map yields an invalid QVariant, which the getters turn into an empty
// string, 0.0, false or an empty map.
QVariant PlayerAdaptor::property(const char* name) const {
  return service_.properties().value(QLatin1String(name));
}

QString PlayerAdaptor::playbackStatus() const { return property("PlaybackStatus").toString(); }
double PlayerAdaptor::rate() const { return property("Rate").toDouble(); }
double PlayerAdaptor::minimumRate() const { return property("MinimumRate").toDouble(); }
double PlayerAdaptor::maximumRate() const { return property("MaximumRate").toDouble(); }
QVariantMap PlayerAdaptor::metadata() const { return property("Metadata").toMap(); }
double PlayerAdaptor::volume() const { return property("Volume").toDouble(); }
// Volume is the only writable property; a write goes straight to the service.
void PlayerAdaptor::setVolume(double volume) { service_.setVolume(volume); }
// Position is not in the map; it is read from the service's positionUs on each call.
qlonglong PlayerAdaptor::position() const { return service_.positionUs(); }
bool PlayerAdaptor::canGoNext() const { return property("CanGoNext").toBool(); }
bool PlayerAdaptor::canGoPrevious() const { return property("CanGoPrevious").toBool(); }
bool PlayerAdaptor::canPlay() const { return property("CanPlay").toBool(); }
bool PlayerAdaptor::canPause() const { return property("CanPause").toBool(); }
bool PlayerAdaptor::canSeek() const { return property("CanSeek").toBool(); }

void PlayerAdaptor::Play() { service_.play(); }
void PlayerAdaptor::Pause() { service_.pause(); }
void PlayerAdaptor::PlayPause() { service_.playPause(); }
void PlayerAdaptor::Stop() { service_.stop(); }
void PlayerAdaptor::Next() { service_.next(); }
void PlayerAdaptor::Previous() { service_.previous(); }
void PlayerAdaptor::Seek(qlonglong Offset) { service_.seek(Offset); }
// The track id is passed on as its object-path string.
void PlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
  service_.setPosition(TrackId.path(), Position);
}
void PlayerAdaptor::OpenUri(const QString& Uri) { service_.openUri(Uri); }

}  // namespace kv::mpris
