#pragma once
// The DVD in the player: the navigator's events turned into the play-state record (title,
// chapter, time, length, main title), the title and chapter message, the stream menus built on
// entering the main title with the preferred streams chosen, the DVD menu commands, the next-
// stream commands, the subpicture switch, and the menu buttons worked by pointer and keys.
// Qt Core; UI thread only.

#include "dvd/DvdEvents.h"
#include "dvd/Navigator.h"
#include "navigation/Cea608Decoder.h"
#include "navigation/ChapterNavigation.h"
#include "navigation/StreamMenus.h"
#include "playback/FilterGraph.h"
#include "playback/PlayerState.h"
#include "playback/Transport.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kv::navigation {

// Where the navigation went, for the run report.
struct DvdTrail {
  int title = 0;
  int chapter = 0;
  dvd::Domain domain = dvd::Domain::None;
  std::vector<int> titlesEntered;  // every title change, in order
};

// The six DVD menu commands, in the cycle the navigator is asked in.
struct DvdMenuCommand {
  const char* id;       // the command's id
  const char* control;  // main-menu item
  dvd::MenuId menu;
  const char* osdText;
};
std::span<const DvdMenuCommand> dvdMenuCommands();

enum class MenuKey { Up, Down, Left, Right, Activate, Resume };
// What a key does on a DVD menu with buttons: the arrows, Enter (either) and Backspace (back to
// the title); empty for any other key.
std::optional<MenuKey> menuKeyOf(int qtKey);

class DvdSession : public QObject {
  Q_OBJECT
 public:
  DvdSession(playback::PlayerStateMachine& state, playback::FilterGraph& graph,
             playback::Transport& transport, playback::DeferredTimers& timers,
             ChapterNavigation& chapters, QObject* parent = nullptr);

  // The locale stream languages are named in, and the word for angle (language line 71).
  void setLanguage(const QString& displayLocale, const QString& angleWord);

  const StreamMenu& subtitleMenu() const { return subtitles_; }
  const StreamMenu& audioMenu() const { return audio_; }
  const StreamMenu& angleMenu() const { return angles_; }
  const DvdTrail& trail() const { return trail_; }
  // Whether the disc has the menu of each DVD menu command (in dvdMenuCommands() order), as
  // the last menu command found.
  const std::array<bool, 6>& menusAvailable() const { return menusAvailable_; }
  // English names of the current subtitle and audio streams' languages (the panel's labels).
  QString subtitleLanguage() const;
  QString audioLanguage() const;

  // --- From the player
  void onEvent(const dvd::DvdEvent& event);
  // A DVD started (not a re-render): fresh streams and menus.
  void onDvdStarted(const QString& rootCaption);
  // The stop domain's deferred end (timer entry 5).
  void finishAtStopDomain();
  // The stop cleared the menus (stream menus; the chapter list clears itself).
  void clear();
  // The refresh: the subpicture switch (`display` empty: no DVD graph) and the announcement of
  // a stream the user changed.
  void applyStreamDisplay(std::optional<bool> display);

  // --- Commands
  void showMenu(int commandIndex);  // dvdMenuCommands() index
  void nextSubtitle();
  void nextAudio();
  void nextAngle();
  void selectSubtitle(int stream);
  void selectAudio(int stream);
  void selectAngle(int tag);
  // Pointer and keys over the video, in the picture's pixels: true when a menu button took it.
  bool pointerMoved(int x, int y);
  bool pointerReleased(int x, int y);
  bool menuKey(MenuKey key);
  // A menu with buttons is on screen.
  bool inButtonMenu() const;

  // Closed captions (`EnabledClosedCaptioning1`, `BackgroundTransparent1`; neither is stored).
  bool captionsOn() const { return captionsOn_; }
  bool captionBackgroundTransparent() const { return captionBackgroundTransparent_; }
  void setCaptionsOn(bool on);
  void setCaptionBackgroundTransparent(bool transparent);
  // Caption bytes of a picture shown (CEA-708 cc_data triplets).
  void feedCaptions(const QByteArray& ccData);
  QString captionText() const { return captionsOn_ ? captions_.text() : QString(); }

 signals:
  void refreshRequested();
  // A stream menu was built, cleared or its chosen item changed.
  void streamMenusChanged();
  // The title's length is known (the control panel's "Time").
  void durationChanged();
  // The closed captions on screen changed, or were switched on or off, or their background.
  void captionsChanged();

 private:
  kv::dvd::INavigator* nav() const { return graph_.dvdNavigator(); }
  void onChapterStart(int title, int chapter);
  void buildStreamMenus();
  void announceStreams();

  const playback::PlayerState& s_;
  playback::PlayerFields& f_;
  playback::FilterGraph& graph_;
  playback::Transport& transport_;
  playback::DeferredTimers& timers_;
  ChapterNavigation& chapters_;
  QString displayLocale_ = QStringLiteral("en");
  QString angleWord_ = QStringLiteral("Angle");
  QString rootCaption_;

  StreamMenu subtitles_, audio_, angles_;
  std::vector<dvd::SubpictureAttributes> subtitleStreams_;
  std::vector<dvd::AudioAttributes> audioStreams_;
  std::array<bool, 6> menusAvailable_{true, true, true, true, true, true};
  // What the subpicture switch last told the navigator.
  std::optional<std::pair<int, bool>> appliedSubpicture_;
  bool pointerOffButton_ = true;
  bool captionsOn_ = false;
  bool captionBackgroundTransparent_ = false;
  Cea608Decoder captions_;
  DvdTrail trail_;
};

}  // namespace kv::navigation
