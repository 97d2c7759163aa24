#pragma once
// The player core: everything the player decides, without a window. It owns the play-state
// record (through PlayerStateMachine), the filter graph, the timer list, the transport, the
// start of a source, the status timers, the open commands, the drive table with the drive
// monitor's policy, the subtitle engine, the language and skin choices, the hot keys and the
// command registry. Qt Core only.
//
// The seam to the windows is narrow: they read the record and the other state through const
// accessors, learn what to show from the signals below, ask the core through its commands
// (commands()) and a few calls named for what the user did (a key, a skin or language chosen,
// full screen entered), and answer its questions through UserPrompts.

#include "audio/output/AudioOutput.h"
#include "core/UserPrompts.h"
#include "input/CommandRegistry.h"
#include "input/HotKeys.h"
#include "input/LocalHotKeyService.h"
#include "lang/LanguageController.h"
#include "lists/Favourites.h"
#include "lists/PlaylistLibrary.h"
#include "marks/Bookmarks.h"
#include "marks/Captures.h"
#include "marks/ResumeState.h"
#include "media/CodecRegistry.h"
#include "media/DriveMonitor.h"
#include "media/DriveTable.h"
#include "media/SystemDriveAccess.h"
#include "media/open/OpenCommands.h"
#include "navigation/ChapterNavigation.h"
#include "navigation/DvdSession.h"
#include "playback/FilterGraph.h"
#include "playback/MediaStarter.h"
#include "playback/PlayerState.h"
#include "playback/Repeat.h"
#include "playback/Transport.h"
#include "skin/SettingsSkinPrefs.h"
#include "skin/SkinManager.h"
#include "status/ControlStateRules.h"
#include "status/OsdDisplay.h"
#include "status/StatusController.h"
#include "status/TimerList.h"
#include "subtitles/SubtitleEngine.h"
#include "video/VideoDisplay.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

namespace kv::core {

class PlayerCore : public QObject, private playback::SourceStarter {
  Q_OBJECT
 public:
  explicit PlayerCore(QObject* parent = nullptr);
  ~PlayerCore() override;

  // --- Start-up and shutdown
  // Codec registration before the first source; later calls do nothing.
  void startUp();
  // The windows that answer the core's questions; without them nothing is asked (scripted runs,
  // and commands that would ask end without a word).
  void setPrompts(UserPrompts* prompts);
  // Who answers the questions; nullptr in scripted runs (the command then ends without a word).
  UserPrompts* prompts() const { return prompts_; }
  // The second stage of start-up: the drive table and its monitor, the subtitle styling.
  void startDevices();
  // The automatic play 880 ms from now (timer entry 8), with the command line's arguments.
  void scheduleAutoPlay(const QStringList& arguments);
  // A refused start before the windows were up: the skin working folder goes, nothing is
  // written and shutDown() does nothing after it.
  void abandon();
  // Stops the graph, unregisters the codecs, closes the settings stores, removes the skin
  // working folder. Safe to call twice.
  void shutDown();

  // --- What the windows read
  const playback::PlayerState& state() const { return machine_.state(); }
  const status::ControlStates& controlStates() const { return controls_; }
  const status::StatusDisplays& displays() const { return status_.displays(); }
  // How the on-screen display label looks now (text, font, colour, visibility).
  status::OsdLabelLook osdLook() const;
  bool osdChecked() const { return osdChecked_; }
  bool isFullScreen() const { return fullScreen_; }
  const subtitles::SubtitleEngine& subtitles() const { return subtitles_; }
  subtitles::SubtitleEngine& subtitles() { return subtitles_; }
  const media::OpticalDriveTable& drives() const { return drives_; }
  // The DVD's navigation (events, streams, menus) and the chapter list of any source.
  navigation::DvdSession& dvd() { return dvd_; }
  const navigation::DvdSession& dvd() const { return dvd_; }
  navigation::ChapterNavigation& chapters() { return chapters_; }
  const navigation::ChapterNavigation& chapters() const { return chapters_; }
  // The disc's bookmarks, the resume state, the captures of the source that plays.
  marks::Bookmarks& bookmarks() { return bookmarks_; }
  marks::ResumeState& resume() { return resume_; }
  marks::Captures& captures() { return captures_; }
  lists::Favourites& favourites() { return favourites_; }
  lists::PlaylistLibrary& playlists() { return playlists_; }
  // The picture: colours, flip, aspect, offsets and zoom.
  video::VideoDisplay& video() { return video_; }
  const video::VideoDisplay& video() const { return video_; }
  const lists::PlaylistLibrary& playlists() const { return playlists_; }
  // The volume label of the current drive; empty when there is none.
  QString volumeLabel() const;
  // The words of the chapter list's captions, in the language in force.
  navigation::PartWords partWords() const;
  // When the first video frame reached the video window, from the process start; -1: none.
  double firstFrameMs() const { return firstFrameMs_; }

  // --- The parts (commands, the windows' texts and skins, tests)
  input::CommandRegistry& commands() { return commands_; }
  lang::LanguageController& language() { return language_; }
  skin::SkinManager& skins() { return skins_; }
  input::HotKeys& hotKeys() { return hotKeys_; }
  playback::FilterGraph& graph() { return graph_; }
  const playback::FilterGraph& graph() const { return graph_; }
  playback::Transport& transport() { return transport_; }
  playback::Repeat& repeat() { return repeat_; }
  // The audio output: effects model, speaker mode, channel mix, volume and mute.
  audio::AudioOutput& audio() { return audio_; }
  playback::MediaStarter& starter() { return starter_; }
  open::OpenCommands& openCommands() { return open_; }
  status::TimerList& timers() { return timers_; }
  status::StatusController& status() { return status_; }
  // The record's transitions: tests of the windows change the record through it.
  playback::PlayerStateMachine& stateMachine() { return machine_; }

  // --- What the windows tell
  // The refresh every command ends with: recomputes every control's state (controlStates())
  // and says so.
  void refresh();
  // The OSD switch (`OSDonoff1`).
  void toggleOsd();
  // The OSD's corner or colour was chosen: the windows show it again.
  void osdSettingsChanged() { emit osdChanged(); }
  // A message box for the user (what a feature's command found), as messageShown says.
  void showMessage(const QString& text, bool warning) { emit messageShown(text, warning); }
  // The video window entered or left full screen.
  void setFullScreen(bool fullScreen);
  // A key press in one of the player's windows; true when it was a hot key of an action. On a
  // DVD menu the arrow keys, Enter and Backspace work the menu first.
  bool handleKey(int qtKey, Qt::KeyboardModifiers modifiers);
  // The system-wide hot-key service the windows found (X11 key grabs, the desktop portal): the
  // hot keys register with it from now on and its presses run their actions. Without one the
  // keys are the windows' own (handleKey).
  void setSystemHotKeys(std::unique_ptr<input::HotKeyService> service);
  // The pointer over the video moved or was released there, in the picture's pixels; true when
  // a DVD menu button is under it.
  bool pointerMovedOverPicture(int x, int y);
  bool pointerReleasedOverPicture(int x, int y);
  // A skin of the skin menus (the choice is stored; the windows reskin on skinChanged).
  void switchSkin(const QString& name);
  // The unpacking of the skin in force, started while the windows are built, and its outcome
  // once a window needs the skin (the first call waits for it; later calls unpack again).
  void unpackSkinInBackground();
  skin::SkinManager::Outcome takeSkinOutcome();

 signals:
  // The control states changed (after every command and whenever the player's state moves).
  void controlsChanged();
  // The control panel's displays after a main tick.
  void displaysChanged();
  // The on-screen display's text changed.
  void osdChanged();
  // A message box: an information box, or a warning.
  void messageShown(const QString& text, bool warning);
  // The subtitle text on the picture, its size and its styling (subtitles().style()).
  void subtitleTextChanged(const QString& text);
  void subtitleFontSizeChanged(int points);
  void subtitleStyleChanged();
  // Full screen wanted (a picture started with "AutoFullScreen") or left (a stop).
  void fullScreenRequested(bool fullScreen);
  // The skin labels "MediaType": 1 DVD, 2 Video CD, 3 audio CD, 4 file.
  void mediaTypeChanged(const QString& code);
  // A stop or a close: the pointer and the hot spot back to normal, the seek bars to 0, the side
  // panel shown again.
  void cursorResetRequested();
  void seekBarsReset();
  void sidePanelRequested();
  // The drive table was read again (the source menus follow it).
  void drivesChanged();
  // A disc came in: the player's windows come to the front.
  void attentionRequested();
  // A skin switch unpacked a new skin: the windows load it from the working folder.
  void skinChanged();
  // The key a menu item shows (after the keys were applied).
  void menuKeyChanged(const QString& menuItem, const std::optional<input::KeyCombo>& key);
  // A video frame reached the video window; queued to the UI thread.
  void frameArrived();
  // A source was started (or failed to start), with what the start did.
  void sourceStarted(const playback::StartReport& report);

 private:
  // SourceStarter
  void openAndStartCurrentSource() override { open_.playCurrentSource(); }
  void startCurrentSource() override;
  int trackCount() const override { return starter_.trackCount(); }
  int playlistCount() const override { return playlists_.count(); }

  void wireParts();
  // A key of a DVD menu with buttons (arrows, Enter, Backspace) works the menu.
  bool dvdMenuKey(int qtKey, Qt::KeyboardModifiers modifiers);
  void onSystemHotKey(const input::HotKeyPress& press);
  void registerCoreCommands();
  void runCloseStep(open::CloseStep step);
  void onMediaChanged(const QString& driveName);
  void rescanDrives();
  void onVideoFileStarted(const QString& path, bool playlistItem);
  // At the end of a disc opened from a playlist entry: the playlist goes on with its next entry.
  bool continuePlaylistAfterDisc();
  void onGoToTimeRequested();
  void onDvdStarted();
  // The chapter list lists the playlist while one of its entries plays.
  void listPlaylistParts();
  // The chapter tree's root for the source that plays.
  QString partsRootCaption(navigation::PartKind kind) const;

  playback::PlayerState record_;
  playback::PlayerStateMachine machine_{record_};
  playback::FilterGraph graph_;
  status::TimerList timers_;
  playback::Transport transport_;
  playback::Repeat repeat_;
  playback::MediaStarter starter_;
  status::StatusController status_;
  subtitles::SubtitleEngine subtitles_;
  media::SystemDriveAccess driveAccess_;
  media::OpticalDriveTable drives_;
  media::DriveMonitor* driveMonitor_ = nullptr;
  open::OpenCommands open_;
  navigation::ChapterNavigation chapters_;
  navigation::DvdSession dvd_;
  marks::Bookmarks bookmarks_;
  marks::ResumeState resume_;
  marks::Captures captures_;
  lists::Favourites favourites_;
  lists::PlaylistLibrary playlists_;
  video::VideoDisplay video_{graph_,
                             [this](const QString& text) { transport_.postOsdMessage(text); }};
  lang::LanguageController language_;
  skin::SettingsSkinPrefs skinPrefs_;
  skin::SkinManager skins_;
  std::future<skin::SkinManager::Outcome> pendingSkin_;
  input::CommandRegistry commands_;
  input::LocalHotKeyService keyService_;
  std::unique_ptr<input::HotKeyService> systemKeys_;  // outlives hotKeys_, which points to it
  input::HotKeys hotKeys_;
  std::unique_ptr<media::CodecRegistry> codecs_;
  UserPrompts* prompts_ = nullptr;

  status::ControlStates controls_;
  bool osdChecked_ = true;
  bool fullScreen_ = false;
  bool shutDown_ = false;
  int playlistDiscEntry_ = 0;  // the playlist entry the open disc image came from; 0: none
  std::atomic<bool> frameSeen_{false};
  std::atomic<double> firstFrameMs_{-1};
  std::atomic<bool> framePending_{false};
  std::atomic<bool> captionsWanted_{false};
  // Last: it watches the graph's pipeline and restarts sources through the parts above.
  audio::AudioOutput audio_{machine_, graph_, timers_, transport_,
                            [this] { startCurrentSource(); }};
};

}  // namespace kv::core
