#pragma once
// StartPlay: turn the chosen source into a running graph and publish the result to
// PlayerState. Media files and playlist entries: the media group's recipe (GraphRecipes.h)
// attaches the named members and renders the file or connects pins, with the recipe's failure
// rule and fallback render. DVD discs and folders: the DVD graph builder renders the volume and
// the DSP and effect filters are spliced into the finished graph. Video CD, Super Video CD and
// audio CD tracks: pre-attached members render the track file or read the CD track.

#include "media/DriveTable.h"
#include "playback/FilterGraph.h"
#include "playback/GraphRecipes.h"
#include "playback/PlayerState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::playback {

class Transport;

// What a start did, for the owner and for scripted runs.
struct StartReport {
  QString mediaClass;
  QString mediaGroup;  // "mgMatroska"
  QString recipe;      // "render" or "pins"
  bool fallbackUsed = false;
  bool runSucceeded = false;
  kv::dvd::RenderCode dvdRenderResult{};  // the DVD graph builder's result code
  QStringList messages;              // error boxes shown, one entry each
};

class MediaStarter {
 public:
  // Work of other subsystems the start calls at its place; all optional.
  struct Hooks {
    std::function<void()> refresh;                          // PlayScan
    std::function<void(const QString&)> setMediaTypeLabel;  // skin labels "MediaType"/"_U"
    std::function<QString(int)> playlistEntry;              // path of the 1-based entry
    std::function<int()> playlistCount;
    std::function<void()> buildPlaylistChapters;  // chapter tree of the playlist
    std::function<void()> applyVideoEffects;
    std::function<void()> applyAspectRatio;
    std::function<bool()> isFullScreen;
    std::function<void()> enterFullScreen;
    // Subtitles: a media file keeps what the open command loaded; a playlist entry loads the
    // ".SRT" beside it. Both report whether the engine holds at least one line.
    std::function<bool()> subtitlesHaveLines;
    std::function<bool(const QString& mediaPath)> loadEntrySubtitles;
    std::function<void(bool)> setSubtitlesActive;
    // An error box: caption and text (lines separated by "\r").
    std::function<void(const QString& caption, const QString& text)> showMessage;
    // DVD: chapter list, bookmark scan (with its panel) and the resume question's timer entry.
    std::function<void()> buildDvdChapters;
    std::function<void()> scanBookmarks;
    std::function<void(TimerEntry)> startTimer;
    // Disc tracks: the chapter list of the tracks (built when the tree has fewer nodes than
    // tracks + 1; the caller knows its tree).
    std::function<void(int trackCount)> buildTrackChapters;
  };

  MediaStarter(PlayerState& state, FilterGraph& graph, Transport& transport, Hooks hooks = {});

  // The drives disc kinds are played from; without one, disc kinds find no disc.
  void setDriveTable(const media::OpticalDriveTable* drives) { drives_ = drives; }
  // The track list of the last disc-track start.
  const QList<media::DiscTrack>& tracks() const { return tracks_; }
  int trackCount() const { return int(tracks_.size()); }

  void start(int driveIndex);
  void connectMediaFilters(const QString& mediaClass);

  const StartReport& lastReport() const { return report_; }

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
  void showMessage(const QString& text);
  void fallbackRender();
  void tail();
  void call(const std::function<void()>& f) const {
    if (f) f();
  }

  PlayerState& s_;
  FilterGraph& graph_;
  Transport& transport_;
  Hooks hooks_;
  StartReport report_;
  const media::OpticalDriveTable* drives_ = nullptr;
  QList<media::DiscTrack> tracks_;
};

}  // namespace kv::playback
