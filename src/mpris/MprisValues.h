#pragma once
// What the player is, said in MPRIS 2 terms (org.mpris.MediaPlayer2 and its Player interface):
// the playback status strings, the metadata map, microseconds, the volume scale, the rates and
// the capabilities, worked out from plain facts the service reads from the player core. No bus
// and no player here (Qt Core, and Qt DBus's object-path type for mpris:trackid), so every
// mapping is tested on its own (tests/mpris/MprisValuesTest.cpp).

#include "media/SourceKind.h"
#include "playback/PlayerState.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace kv::mpris {

inline constexpr char kServiceName[] = "org.mpris.MediaPlayer2.korvanedvd";
inline constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";
inline constexpr char kRootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
inline constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// The track id MPRIS reserves for "no track".
inline constexpr char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
inline constexpr char kIdentity[] = "KorvaneDVD";
inline constexpr char kDesktopEntry[] = "korvanedvd";

// What the service read from the player core at one moment.
struct PlayerFacts {
  playback::PlayState playState = playback::PlayState::Stopped;
  media::SourceKind sourceKind = media::SourceKind::None;
  QString mediaPath;          // files and playlist entries
  QString dvdFolderPath;      // a DVD folder's .IFO file
  QString discLabel;          // the volume label of the drive (discs)
  int title = 0;              // DVD title, 1-based; 0 while none (a menu)
  int chapter = 0;            // DVD chapter, 1-based
  int trackIndex = 0;         // disc tracks, 0-based
  int playlistIndex = 1;      // playlist entries, 1-based
  std::int64_t lengthUs = 0;  // 0: not known
  int speedPermille = 1000;
  double forwardRate = 8.0;  // DVD fast scan
  double backwardRate = 8.0;
  int volumePercent = 100;  // the player's own volume, 0..100
  int sourceNumber = 0;     // counts the sources started in this run (the track id's part)
  // The user's commands, as the control-state rules leave them now.
  bool playAvailable = false;      // Play1 (play/pause)
  bool nextAvailable = false;      // NextChapter1
  bool previousAvailable = false;  // PreviousChapter1
  // Seeking works with the source that plays: a graph is up (or a DVD), and the media class
  // has a position of its own (not one of the clocked extensions).
  bool seekable = false;
};

// "Playing", "Paused" or "Stopped" (a DVD's fast scan counts as playing).
QString playbackStatus(playback::PlayState state);

// Microseconds (MPRIS) from the player's whole seconds and GStreamer's nanoseconds, and the
// whole second the transport seeks to for a microsecond position (rounded to the nearest).
constexpr std::int64_t secondsToUs(std::int64_t seconds) { return seconds * 1'000'000; }
constexpr std::int64_t nsToUs(std::int64_t ns) { return ns / 1000; }
std::int64_t usToNearestSecond(std::int64_t us);

// The player's volume (0..100) as MPRIS's (0.0..1.0), and back (clamped, rounded).
double volumeToMpris(int percent);
int volumeFromMpris(double volume);

// The playback rate: the speed (0.2 .. 2.0) of a file; a DVD's scan rate while it scans
// (negative backwards).
double playbackRate(const PlayerFacts& facts);
struct RateRange {
  double minimum = 1.0;
  double maximum = 1.0;
};
RateRange rateRange(media::SourceKind kind);

// The track id of what plays: one a source start, a DVD's titles apart. NoTrack without one.
QString trackId(const PlayerFacts& facts);
// The title shown: a file's name without its extension; "Title 2, Chapter 3" on a DVD;
// "Track 4" on a disc.
QString trackTitle(const PlayerFacts& facts);
// The album: the disc's label (a DVD folder's folder name); empty for files.
QString trackAlbum(const PlayerFacts& facts);
// The metadata map (a{sv}): mpris:trackid (an object path), mpris:length when known,
// xesam:title, xesam:album for discs, xesam:url for files, xesam:trackNumber for chapters and
// disc tracks. Empty but for the NoTrack id when nothing is chosen.
QVariantMap metadata(const PlayerFacts& facts);

// Capabilities of the Player interface.
bool canPlay(const PlayerFacts& facts);
bool canPause(const PlayerFacts& facts);
bool canSeek(const PlayerFacts& facts);

// Every property of the Player interface but Position (which PropertiesChanged never carries),
// by its D-Bus name.
QVariantMap playerProperties(const PlayerFacts& facts);
// The properties of `after` whose value differs from `before` (or are new): what a
// PropertiesChanged signal carries.
QVariantMap changedProperties(const QVariantMap& before, const QVariantMap& after);

// Seek(offset): where to go, or on to the next track when the offset passes the end; a target
// before the start is the start.
struct SeekPlan {
  enum class Kind { Ignore, SeekTo, Next } kind = Kind::Ignore;
  std::int64_t second = 0;  // SeekTo: the whole second
};
SeekPlan relativeSeek(const PlayerFacts& facts, std::int64_t positionUs, std::int64_t offsetUs);
// SetPosition(trackId, position): the second to go to, or nothing when the id is not the track
// that plays or the position lies outside it.
std::optional<std::int64_t> absoluteSeek(const PlayerFacts& facts, const QString& trackIdPath,
                                         std::int64_t positionUs);

// Whether the position moved other than by playing on: a seek or a jump someone made (the
// Seeked signal). `elapsedUs` passed between the two readings; a jump is anything more than
// `toleranceUs` away from where playing on at `rate` would be.
bool positionJumped(std::int64_t beforeUs, std::int64_t nowUs, std::int64_t elapsedUs, bool playing,
                    double rate, std::int64_t toleranceUs = 1'500'000);

// What the player says it takes (root interface); its MIME types are the desktop entry's
// (MprisService reads them from the desktop's extension table).
QStringList supportedUriSchemes();

}  // namespace kv::mpris
