#pragma once
// The open commands: Play with nothing loaded, open media file, open DVD folder, select drive,
// eject and the automatic play after start-up. They choose the source in the play-state record
// and start it through SourceStarter; what other subsystems do around them (the graph's close
// steps, subtitles, the tray, messages) follows their signals. The short delays (timer entries
// 3 and 15) let the triggering menu or dialog close before graph work starts.

#include "core/UserPrompts.h"
#include "media/DriveTable.h"
#include "media/open/AutoPlay.h"
#include "media/open/CloseSource.h"
#include "playback/MediaStarter.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlayerState.h"
#include "playback/SourceStarter.h"
#include "status/TimerList.h"

#include <QObject>

#include <functional>

namespace kv::input {
class CommandRegistry;
}

namespace kv::open {

class OpenCommands : public QObject {
  Q_OBJECT
 public:
  struct Parts {
    playback::PlayerStateMachine& state;
    media::OpticalDriveTable& drives;
    media::DriveAccess& driveAccess;
    playback::PlaybackEngine& engine;
    playback::SourceStarter& sources;
    status::TimerList& timers;
  };
  explicit OpenCommands(Parts parts, QObject* parent = nullptr);

  // Who chooses files for the open commands; without prompts they end at once.
  void setPrompts(core::UserPrompts* prompts) { prompts_ = prompts; }
  // The playlist the start action "play the playlist" looks at; none: it is empty.
  void setPlaylist(const playback::PlaylistEntries* playlist) { playlist_ = playlist; }
  // The oldest favourite, for the start action "first favourite".
  void setFirstFavourite(std::function<QString()> first) { firstFavourite_ = std::move(first); }

  void playCurrentSource();  // the stopped case of Play; other states are the transport's
  void openMediaFile();
  void openDvdFolder();
  void selectDrive(int driveIndex);
  void eject();
  void playAtStart(const QStringList& arguments);
  // A disc image or a Video CD / Super Video CD folder: listed as a virtual drive and played as
  // the disc it holds; false (with the "no valid disc" message) when it holds none.
  bool openDiscImage(const QString& path);
  // A file or folder handed over from outside (a drop): played as choiceForPath says.
  void openPath(const QString& path);
  // A favourite (a media file): nothing when its file went.
  void openFavourite(const QString& path);
  // Entry PlaylistIndex of the current playlist, from the playlist page: the source that plays
  // is closed (its length stays shown) and the entry starts after the short delay.
  void openPlaylistEntry();
  // The same without the delay's start: the playing source closed, the playlist's entry
  // PlaylistIndex the source; the caller starts it.
  void switchToPlaylistEntry();

  bool trayOpen() const { return trayOpen_; }
  bool startPending() const;
  bool trayMovePending() const;

  // Timer entries 15 and 3.
  void startChosenSource();
  void moveTray();

 signals:
  void refreshRequested();
  // An information box: the language's message `messageNumber`, a blank and `detail`.
  void informationRequested(int messageNumber, const QString& detail);
  // The transport's Stop.
  void stopRequested();
  // One step of closing the playing source, in order (see CloseSource.h).
  void closeStepRequested(CloseStep step);
  // Subtitles: the text on the picture goes; the loaded file goes; a file is loaded.
  void subtitleTextCleared();
  void subtitlesCleared();
  void subtitlesLoadRequested(const QString& srtPath);
  // Opens or closes the tray of a drive.
  void trayMoveRequested(const media::DriveDevice& drive, bool open);
  // A playlist item was started: the playlist panel remembers its index and playlist.
  void playlistItemChosen();
  // The drive table changed (a virtual drive came or went): the source menus follow.
  void drivesChanged();

 private:
  void closeCurrentSourceIfActive();
  // Another kind of source was chosen: the images opened before are no longer listed.
  void closeVirtualDrives();
  // The drive table read again after a virtual drive came or went.
  void rescanDrives();
  void deriveSourceKindFromDrive();
  void playNow();

  const playback::PlayerState& s_;
  playback::PlayerStateMachine& machine_;
  playback::PlayerFields& f_;
  media::OpticalDriveTable& drives_;
  media::DriveAccess& access_;
  playback::PlaybackEngine& engine_;
  playback::SourceStarter& sources_;
  status::TimerList& timers_;
  core::UserPrompts* prompts_ = nullptr;
  const playback::PlaylistEntries* playlist_ = nullptr;
  std::function<QString()> firstFavourite_;
  bool trayOpen_ = false;
};

// The ".SRT" beside a chosen media file, when the subtitle settings ask for it (Subtitle/
// Autoscan to search, Video/AutoSrt to take it); empty otherwise.
QString subtitleBesideMedia(const QString& mediaPath);

// The subtitle field rule: a path that is not empty, whose extension upper-cased is ".SRT" and
// that names an existing file, with Subtitle/Autoscan set.
bool subtitleFieldUsable(const QString& subtitlePath);

// The folder of a chosen file, as kept in Options/OpenPath.
void rememberOpenFolder(const QString& chosenFile);

// The open commands of the menus in the command registry.
void registerOpenCommands(input::CommandRegistry& commands, OpenCommands& open);

}  // namespace kv::open
