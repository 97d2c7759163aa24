#pragma once
// The start of a source: turns the chosen source into a running graph and publishes the result
// to the play-state record. Media files and playlist entries: the media group's recipe
// (GraphRecipes.h) attaches the named members and renders the file or connects pins, with the
// recipe's failure rule and fallback render. DVD discs and folders: the DVD graph builder renders
// the volume and the DSP and effect filters are spliced into the finished graph. Video CD, Super
// Video CD and audio CD tracks: pre-attached members render the track file or read the CD track.

#include "media/DriveTable.h"
#include "playback/FilterGraph.h"
#include "playback/GraphRecipes.h"
#include "playback/PlayerState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kv::playback {

// What a start did, for the owner and for scripted runs.
struct StartReport {
  QString mediaClass;
  QString mediaGroup;  // "mgMatroska"
  QString recipe;      // "render" or "pins"
  bool fallbackUsed = false;
  bool runSucceeded = false;
  kv::dvd::RenderCode dvdRenderResult{};  // the DVD graph builder's result code
  QStringList messages;                   // error boxes shown, one entry each
};

// The entries of the playlist a playlist item is taken from.
class PlaylistEntries {
 public:
  virtual ~PlaylistEntries() = default;
  virtual int count() const = 0;
  // The path of the 1-based entry; empty outside the list.
  virtual QString path(int entry) const = 0;
};

class MediaStarter : public QObject {
  Q_OBJECT
 public:
  MediaStarter(PlayerStateMachine& state, FilterGraph& graph, DeferredTimers& timers,
               QObject* parent = nullptr);

  // The drives disc kinds are played from; without one, disc kinds find no disc.
  void setDriveTable(const media::OpticalDriveTable* drives) { drives_ = drives; }
  // The playlist playlist items come from; without one, an item names no file.
  void setPlaylist(const PlaylistEntries* playlist) { playlist_ = playlist; }
  // The track list of the last disc-track start.
  const QList<media::DiscTrack>& tracks() const { return tracks_; }
  int trackCount() const { return int(tracks_.size()); }

  // Builds and runs the graph of the record's source, from `driveIndex` for disc
  // kinds, and publishes the result to the record.
  void start(int driveIndex);
  void connectMediaFilters(const QString& mediaClass);

  const StartReport& lastReport() const { return report_; }

 signals:
  void refreshRequested();
  // The skin labels "MediaType"/"MediaType_U": 1 DVD, 2 Video CD, 3 audio CD, 4 file.
  void mediaTypeChanged(const QString& code);
  // An error box (lines separated by "\r").
  void errorShown(const QString& caption, const QString& text);
  // "NormalSet"/"AutoFullScreen" asks for full screen once a picture plays.
  void fullScreenRequested();
  // A source with a picture is running: video effects and aspect ratio apply to it.
  void videoStarted();
  // A DVD started (not a re-render): its chapter list and bookmarks are due.
  void dvdStarted();
  // Disc tracks started: the chapter list lists the tracks.
  void discTracksStarted(int trackCount);
  // A playlist item started: the chapter list lists the playlist.
  void playlistItemStarted();
  // A media file or playlist item with a picture started: a playlist item brings the ".SRT"
  // beside it; a file keeps what its open command loaded.
  void videoFileStarted(const QString& path, bool playlistItem);

 private:
  void startFile(bool playlistEntry);
  // Runs the assembled graph at the speed in force: the chosen speed holds from one source to
  // the next, discs included.
  bool runAtChosenSpeed();
  // Each returns false when the start ends without its tail.
  bool startDvd(int driveIndex);
  void startVideoCd(int driveIndex);
  bool startAudioCd(int driveIndex);
  void takeReportedVideoSize();
  QString dvdPath(int driveIndex) const;
  void showError(const QString& text);
  void fallbackRender();
  // A pin recipe that failed renders the file instead, its video result as the recipe says;
  // false when the file cannot be rendered either.
  bool renderInstead(const GraphRecipe& recipe);
  void tail();

  const PlayerState& s_;
  PlayerStateMachine& machine_;
  PlayerFields& f_;
  FilterGraph& graph_;
  DeferredTimers& timers_;
  StartReport report_;
  const media::OpticalDriveTable* drives_ = nullptr;
  const PlaylistEntries* playlist_ = nullptr;
  QList<media::DiscTrack> tracks_;
};

}  // namespace kv::playback
