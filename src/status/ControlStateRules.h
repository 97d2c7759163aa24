#pragma once
// The enabled, checked, visible and pressed states of every menu item and skin object, derived
// from PlayerState and a few other inputs by one table of rules (the refresh every command ends
// with). The windows apply the resulting values; objects their skin lacks they skip.

#include "playback/PlayerState.h"
#include "playback/RepeatRules.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kv::status {

// Where a control lives: the main window (menus, pop-ups, logo, OSD label, subtitle text),
// the main window's skin buttons, or the control panel's skin objects.
enum class ControlSurface { MainWindow, MainSkin, ControlPanel };

// Everything the rules read that PlayerState does not hold.
struct ControlInputs {
  bool graphActive = false;
  bool osdChecked = true;        // `OSDonoff1`, on at every start
  bool subtitlesShown = true;    // `EnabledSubtitle1` ("Subtitle"/"Display")
  playback::RepeatState repeat;  // the repeat mode and marks
  int fastForwardTag = 0;        // checked fast-forward item's tag (20 = 2 X ...), 0 = none
  int fastBackwardTag = 0;
  int bookmarkCount = 0;       // bookmarks of the current disc
  int subtitleSizePreset = 2;  // "Subtitle"/"FontSizePresetIndex", 0..4
  int subtitleCueCount = 0;    // cues of the loaded subtitle file
  int titleChapterCount = 0;   // chapters of the current DVD title
  int trackCount = 0;          // tracks of the disc
  int playlistCount = 0;       // entries of the playlist
  int audioOutput = 1;         // "Audio Effects"/"Output"
  // English names of the languages of the current DVD subtitle and audio streams ("English"),
  // as the navigator layer reports them; empty when unknown.
  QString subtitleLanguage;
  QString audioLanguage;
  int chapterMenuItems = 2;  // items of `Chapter1` now; 2 = only its fixed ones
  // Whether the disc has each DVD menu, in the order title, chapter, subtitle, audio, angle,
  // root (as the last DVD menu command found).
  std::array<bool, 6> dvdMenus{true, true, true, true, true, true};
  int videoPreset = 0;      // "Video Effects"/"PresetID"; outside 0 .. 5 the user preset
  int aspectMode = 0;       // "Video Effects"/"AspectMode"; outside 0 .. 5 automatic
  int zoomItemTag = 0;      // the zoom item the digital zoom ticks (0, 20 .. 90, 99)
  bool flipped = false;     // the flip switch
  bool onDesktop = false;   // desktop playback
  bool captionsOn = false;  // `EnabledClosedCaptioning1`
  bool captionBackgroundTransparent = false;  // `BackgroundTransparent1`
};

// The chapter menu a refresh rebuilds before its rules when it holds only its fixed items.
enum class ChapterMenuRebuild { None, DvdChapters, DiscTracks };

// One control's values; a value left empty is not touched by the refresh.
struct ControlState {
  ControlSurface surface = ControlSurface::MainWindow;
  QString name;  // Qt objectName
  std::optional<bool> enabled;
  std::optional<bool> checked;
  std::optional<bool> visible;
  std::optional<bool> down;        // pressed state of a skin button
  std::optional<QString> text;     // caption of a skin label
  std::optional<int> sliderValue;  // position of a skin slider
};

struct ControlStates {
  std::vector<ControlState> controls;  // in the order of the rules; the logo first
  // The DVD subpicture switch (display flag for the current stream) when a DVD graph is
  // active; empty otherwise.
  std::optional<bool> dvdSubpictureDisplay;
  ChapterMenuRebuild chapterRebuild = ChapterMenuRebuild::None;

  // The state of one control, or nullptr when no rule names it.
  const ControlState* find(ControlSurface surface, const QString& name) const;

  QHash<QString, int> index_;  // surface-qualified name -> position in `controls`
};

ControlStates computeControlStates(const playback::PlayerState& state, const ControlInputs& inputs);

// The same, into an existing result whose controls are reused (the refresh runs after almost
// every command; this keeps it free of allocation after the first call).
void computeControlStates(const playback::PlayerState& state, const ControlInputs& inputs,
                          ControlStates& out);

}  // namespace kv::status
