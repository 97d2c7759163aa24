#pragma once
// What the open commands need from the main window: the play state, the drives, the graph, the
// dialogs and the displays. The main window implements it; the commands hold the logic.

#include "media/DriveTable.h"
#include "media/open/CloseSource.h"
#include "playback/PlayerState.h"

#include <QString>
#include <QStringList>

namespace kv::open {

// Page D of the dialog host as the caller reads it after the dialog closed.
struct MediaFileChoice {
  bool accepted = false;
  QString mediaPath;
  QString subtitlePath;
};

class OpenHost {
 public:
  virtual ~OpenHost() = default;

  virtual playback::PlayerState& playerState() = 0;
  virtual media::OpticalDriveTable& driveTable() = 0;
  virtual media::DriveAccess& driveAccess() = 0;

  // StartPlay with the current state; then whether the graph is active.
  virtual void startPlay() = 0;
  virtual bool graphActive() = 0;
  virtual void stopPlayback() = 0;        // the Stop command
  virtual void setMainTick(bool on) = 0;  // timer entry 0
  virtual void refreshControls() = 0;
  virtual void runCloseStep(CloseStep step) = 0;

  // An information box captioned with the application title.
  virtual void showInformation(const QString& text) = 0;
  // Message-table entry of the loaded language.
  virtual QString message(int entry) = 0;

  virtual void clearSubtitleText() = 0;  // the subtitle text display
  virtual void clearLoadedSubtitles() = 0;
  virtual void loadSubtitles(const QString& srtPath) = 0;

  virtual MediaFileChoice askMediaFile() = 0;  // dialog host in mode 4
  // The file dialog with these filter entries; the chosen full path, empty on Cancel.
  virtual QString askFile(const QStringList& filterEntries) = 0;

  virtual void moveTray(const media::DriveDevice& drive, bool open) = 0;

  virtual int playlistNodeCount() = 0;
  virtual QString firstFavourite() = 0;
  // After a playlist item started: the playlist panel remembers its index and playlist.
  virtual void rememberStartedPlaylistItem() = 0;
};

}  // namespace kv::open
