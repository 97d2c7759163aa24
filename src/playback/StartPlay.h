#pragma once
// StartPlay: turn the chosen source into a running graph and publish the result to
// PlayerState. This part covers media files and playlist entries: the media group's recipe
// (GraphRecipes.h) attaches the named members and renders the file or connects pins, with the
// recipe's failure rule and fallback render.

#include "playback/FilterGraph.h"
#include "playback/GraphRecipes.h"
#include "playback/PlayerState.h"

#include <QString>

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
};

class MediaStarter {
 public:
  // Work of other subsystems the start calls at its place; all optional.
  struct Hooks {
    std::function<void()> refresh;                       // PlayScan
    std::function<void(const QString&)> setMediaTypeLabel;  // skin labels "MediaType"/"_U"
    std::function<QString(int)> playlistEntry;           // path of the 1-based entry
    std::function<int()> playlistCount;
    std::function<void()> buildPlaylistChapters;         // chapter tree of the playlist
    std::function<void()> applyVideoEffects;
    std::function<void()> applyAspectRatio;
    std::function<bool()> isFullScreen;
    std::function<void()> enterFullScreen;
    // Subtitles: a media file keeps what the open command loaded; a playlist entry loads the
    // ".SRT" beside it. Both report whether the engine holds at least one line.
    std::function<bool()> subtitlesHaveLines;
    std::function<bool(const QString& mediaPath)> loadEntrySubtitles;
    std::function<void(bool)> setSubtitlesActive;
  };

  MediaStarter(PlayerState& state, FilterGraph& graph, Transport& transport, Hooks hooks = {});

  void StartPlay(int driveIndex);
  void MediaFilterConnect(const QString& mediaClass);

  const StartReport& lastReport() const { return report_; }

 private:
  void startFile(bool playlistEntry);
  void fallbackRender();
  void tail();
  void call(const std::function<void()>& f) const { if (f) f(); }

  PlayerState& s_;
  FilterGraph& graph_;
  Transport& transport_;
  Hooks hooks_;
  StartReport report_;
};

}  // namespace kv::playback
