/*
 * Computes the enabled, checked, visible and pressed state of named controls on the main window,
 * the main skin and the control panel. It also produces a few label captions, the speed slider
 * value and two menu decisions, all from the player state and the gathered inputs. Conditions are
 * small predicates over a Ctx. Each entry of kRules pairs a predicate with a property and up to
 * eight control names, and kTextRules supplies the captions. layout() turns these tables, once,
 * into a fixed list of controls plus target positions for each rule. computeControlStates clears
 * every slot, then applies the rules in table order, so a later rule writing the same property of
 * the same control wins.
 */
#include "status/ControlStateRules.h"

#include <array>
#include <string_view>

namespace kv::status {
namespace {

using namespace kv::playback;
using playback::RepeatMode;

// Holds both inputs by reference so that each predicate fits the one-argument Pred pointer; a Ctx
// exists only during one computeControlStates call.
struct Ctx {
  const PlayerState& s;
  const ControlInputs& in;
};
using Pred = bool (*)(const Ctx&);

// The conditions the rules are written in.
bool playing(const Ctx& c) { return c.s.playState == PlayState::Playing; }
bool paused(const Ctx& c) { return c.s.playState == PlayState::Paused; }
bool running(const Ctx& c) { return playing(c) || paused(c); }
// True in every state except Stopped, including pause and fast scanning.
bool started(const Ctx& c) { return c.s.playState != PlayState::Stopped; }
// Covers normal play and both scan directions, but not pause.
bool scanning(const Ctx& c) {
  return playing(c) || c.s.playState == PlayState::FastForward ||
         c.s.playState == PlayState::FastBackward;
}
bool dvd(const Ctx& c) { return isDvdKind(c.s.sourceKind); }
bool notDvd(const Ctx& c) { return !dvd(c); }
bool mainTitle(const Ctx& c) { return c.s.inMainTitle; }
bool video(const Ctx& c) { return c.s.hasVideo; }
// False only for the extensions that isClockedExtension accepts.
bool seekable(const Ctx& c) { return !isClockedExtension(c.s.mediaExt); }
// True once the reported video width is at least one pixel.
bool sized(const Ctx& c) { return c.s.reportedVideoWidth >= 1; }
bool active(const Ctx& c) { return c.in.graphActive; }
bool always(const Ctx&) { return true; }

// Named states that other rules repeat ("as `GoTo1`").
bool logoVisible(const Ctx& c) { return !active(c); }
bool osdSwitchedOn(const Ctx& c) { return c.in.osdChecked; }
// The OSD label needs the menu check, a video stream and an active graph all at once.
bool osdLabelVisible(const Ctx& c) { return osdSwitchedOn(c) && video(c) && active(c); }
bool stepEnabled(const Ctx& c) { return running(c) && video(c); }
// Fast scan needs the DVD's main title, and also needs the player to be playing or already
// scanning; it is disabled while paused.
bool fastScanEnabled(const Ctx& c) { return scanning(c) && mainTitle(c) && dvd(c); }
bool goToEnabled(const Ctx& c) { return playing(c) && mainTitle(c) && seekable(c); }
bool speedEnabled(const Ctx& c) { return playing(c) && seekable(c) && video(c); }
// Speed is in thousandths, matching speedTypeText. For example, at 200 the down step is disabled,
// at 2000 the up step is disabled, and at 1000 both steps are enabled if speedEnabled holds.
bool speedDownEnabled(const Ctx& c) { return c.s.speedPermille > 200 && speedEnabled(c); }
bool speedUpEnabled(const Ctx& c) { return c.s.speedPermille < 2000 && speedEnabled(c); }
bool dvdPlaying(const Ctx& c) { return dvd(c) && playing(c); }
bool dvdMainPlaying(const Ctx& c) { return dvdPlaying(c) && mainTitle(c); }
// Enabled while playing any source kind except a plain media file.
bool chapterEnabled(const Ctx& c) { return playing(c) && c.s.sourceKind != SourceKind::MediaFile; }
bool browseBookmarkEnabled(const Ctx& c) {
  // Outside the main title, browsing needs at least one bookmark.
  return dvdPlaying(c) && (mainTitle(c) || c.in.bookmarkCount > 0);
}
bool subtitleEnabled(const Ctx& c) { return playing(c) && mainTitle(c) && video(c); }
bool subtitleStyleEnabled(const Ctx& c) { return notDvd(c) && playing(c) && video(c); }
bool subtitleStyleVisible(const Ctx& c) { return notDvd(c) && video(c); }
// The size preset runs from 0 to 4: the larger item is disabled at 4 and the smaller item at 0.
bool largerSubtitles(const Ctx& c) { return c.in.subtitleSizePreset < 4; }
bool smallerSubtitles(const Ctx& c) { return c.in.subtitleSizePreset > 0; }
bool severalSubtitles(const Ctx& c) { return c.s.subtitleCount > 1; }
bool severalAudios(const Ctx& c) { return c.s.audioCount > 1; }
bool severalAngles(const Ctx& c) { return c.s.angleCount > 1; }
bool videoPlaying(const Ctx& c) { return playing(c) && video(c); }
bool sizedVideoPlaying(const Ctx& c) { return videoPlaying(c) && sized(c); }
bool captureEnabled(const Ctx& c) { return running(c) && video(c) && sized(c); }
bool hasMediaPath(const Ctx& c) { return !c.s.mediaPath.isEmpty(); }
// The subtitle overlay shows only when the subtitle setting is on and at least one cue exists; a
// rule applies this to non-DVD sources only.
bool subtitleOverlayVisible(const Ctx& c) {
  return c.in.subtitlesShown && c.in.subtitleCueCount > 0;
}
bool panelNextSubtitle(const Ctx& c) { return dvdMainPlaying(c) && severalSubtitles(c); }
bool panelNextAudio(const Ctx& c) { return dvdMainPlaying(c) && severalAudios(c); }
bool panelNextAngle(const Ctx& c) { return dvdMainPlaying(c) && severalAngles(c); }

// Previous and next part of the source: chapters of the title, tracks of the disc or entries
// of the playlist.
bool previousPartEnabled(const Ctx& c) {
  const auto& s = c.s;
  if (dvd(c)) return s.chapter > 1 && started(c) && mainTitle(c);
  if (isDiscTrackKind(s.sourceKind)) return s.trackIndex > 0;
  if (s.sourceKind == SourceKind::PlaylistItem)
    return s.playlistIndex > 1 && c.in.playlistCount > 0;
  return false;
}
// For example, a DVD at chapter 3 of 3 has no next part. A disc at trackIndex 4 of 5 tracks has
// none, since 4 < 4 fails. Playlist entry 5 of 5 likewise has none.
bool nextPartEnabled(const Ctx& c) {
  const auto& s = c.s;
  if (dvd(c)) return s.chapter < c.in.titleChapterCount && started(c) && mainTitle(c);
  if (isDiscTrackKind(s.sourceKind)) return s.trackIndex < c.in.trackCount - 1 && started(c);
  if (s.sourceKind == SourceKind::PlaylistItem)
    return s.playlistIndex < c.in.playlistCount && started(c) && c.in.playlistCount > 0;
  return false;
}

bool captionsOn(const Ctx& c) { return c.in.captionsOn; }
bool captionBackgroundTransparent(const Ctx& c) { return c.in.captionBackgroundTransparent; }

// The repeat items: the mode's item ticked, the marks' items usable in their order.
template <playback::RepeatMode Mode>
bool repeatMode(const Ctx& c) {
  return c.in.repeat.mode == Mode;
}
bool pointASet(const Ctx& c) { return c.in.repeat.pointASet; }
bool pointBSet(const Ctx& c) { return c.in.repeat.pointBSet; }

// The picture's radio items: the preset (6: the user's, also for unknown ones), the aspect mode
// (unknown ones are automatic), the zoom item, the flip.
template <int Preset>
bool presetChecked(const Ctx& c) {
  const int p = c.in.videoPreset;
  // For example, videoPreset 3 ticks preset 3 only, while -1 or 8 ticks preset 6, which the table
  // shows on VideoPreset_9.
  return Preset == 6 ? (p < 0 || p > 5) : p == Preset;
}
template <int Mode>
bool aspectChecked(const Ctx& c) {
  // Out-of-range modes read as 0, so aspectMode 9 checks AR1 and no other item.
  const int m = c.in.aspectMode < 0 || c.in.aspectMode > 5 ? 0 : c.in.aspectMode;
  return m == Mode;
}
template <int Tag>
bool zoomChecked(const Ctx& c) {
  return c.in.zoomItemTag == Tag;
}
bool flipped(const Ctx& c) { return c.in.flipped; }
bool normalDisplay(const Ctx& c) { return !c.in.flipped && !c.in.onDesktop; }
bool onDesktop(const Ctx& c) { return c.in.onDesktop; }

// A DVD menu item: the disc has its menu (ControlInputs::dvdMenus order).
template <int Menu>
bool dvdMenuAvailable(const Ctx& c) {
  // Menu indexes dvdMenus directly; the table uses 0 to 5.
  return c.in.dvdMenus[Menu];
}

// Control panel number key that needs more than `Over` parts.
template <int Over>
bool numberKeyEnabled(const Ctx& c) {
  const auto kind = c.s.sourceKind;
  // DVD number keys follow chapterEnabled, while tracks and playlist entries follow goToEnabled.
  if (dvd(c)) return chapterEnabled(c) && c.in.titleChapterCount > Over;
  if (isDiscTrackKind(kind)) return goToEnabled(c) && c.in.trackCount > Over;
  if (kind == SourceKind::PlaylistItem) return goToEnabled(c) && c.in.playlistCount > Over;
  return false;
}

// Fast-scan items are one radio group with the "1 X" item, which the refresh checks while
// playing; a rate item shows as checked only when it holds the group's mark.
template <int... Tags>
bool forwardRateChecked(const Ctx& c) {
  // A fold over Tags: the result is true when the tag equals any of them. For example,
  // forwardRateChecked<20, 40> holds for tag 20 or tag 40, but never while playing.
  return !playing(c) && ((c.in.fastForwardTag == Tags) || ...);
}
template <int... Tags>
bool backwardRateChecked(const Ctx& c) {
  return !playing(c) && ((c.in.fastBackwardTag == Tags) || ...);
}

// Each value selects one optional<bool> field of ControlState through member().
enum class Prop { Enabled, Checked, Visible, Down };
using Names = std::array<std::string_view, 8>;
using enum ControlSurface;

// names always has 8 slots. Shorter lists leave the rest as empty views, and layout() skips those.
struct Rule {
  ControlSurface surface;
  Prop prop;
  Pred when;
  Names names;
  bool twins = false;        // each name stands also for its "_U" twin
  Pred appliesIf = nullptr;  // the rule is applied only under this condition
};

// Eight names fill the array exactly, so these lists serve as a rule's whole name set.
constexpr Names kScanForward{"N14X1", "N12X1", "N1X1", "N2X1", "N4X1", "N8X1", "N16X1", "N32X1"};
constexpr Names kScanBackward{"N14X2", "N12X2", "N1X2", "N2X2", "N4X2", "N8X2", "N16X2", "N32X2"};
constexpr Names kSeekItems{"Backward_5",  "Forward_5",  "Backward_30",  "Forward_30",
                           "Backward_1S", "Forward_1S", "Backward_10S", "Forward_10S"};

// clang-format off
constexpr Rule kRules[] = {
  {MainWindow, Prop::Visible, logoVisible, {"Image1"}},
  {MainWindow, Prop::Visible, osdLabelVisible, {"VrMatrix1"}},
  {MainWindow, Prop::Enabled, started, {"Stop1"}},
  {MainWindow, Prop::Enabled, stepEnabled, {"Step1"}},
  {MainWindow, Prop::Enabled, fastScanEnabled, {"FastForward1", "FastBackward1"}},
  {MainWindow, Prop::Checked, playing, {"N1X1", "N1X2"}},
  {MainWindow, Prop::Enabled, started, kScanForward, false, dvd},
  {MainWindow, Prop::Enabled, started, kScanBackward, false, dvd},
  {MainWindow, Prop::Enabled, goToEnabled, {"GoTo1", "SpecifiedTime1", "PositionA", "PositionB", "PositionC"}},
  {MainWindow, Prop::Enabled, goToEnabled, kSeekItems},
  {MainWindow, Prop::Enabled, previousPartEnabled, {"PreviousChapter1"}},
  {MainWindow, Prop::Enabled, nextPartEnabled, {"NextChapter1"}},
  {MainWindow, Prop::Enabled, goToEnabled, {"Repeat1"}},
  {MainWindow, Prop::Enabled, dvd, {"RepeatTitle1"}},
  {MainWindow, Prop::Checked, repeatMode<RepeatMode::Off>, {"RepeatOff1"}},
  {MainWindow, Prop::Checked, repeatMode<RepeatMode::Title>, {"RepeatTitle1"}},
  {MainWindow, Prop::Checked, repeatMode<RepeatMode::Chapter>, {"RepeatChapter1"}},
  {MainWindow, Prop::Checked, repeatMode<RepeatMode::AB>, {"ABRepeat1"}},
  {MainWindow, Prop::Checked, repeatMode<RepeatMode::Learning5>, {"LearningMode05Seconds1"}},
  {MainWindow, Prop::Checked, repeatMode<RepeatMode::Learning10>, {"LearningMode10Seconds1"}},
  {MainWindow, Prop::Checked, repeatMode<RepeatMode::Learning15>, {"LearningMode15Seconds1"}},
  {MainWindow, Prop::Checked, repeatMode<RepeatMode::Learning20>, {"LearningMode20Seconds1"}},
  {MainWindow, Prop::Checked, pointASet, {"SetA1"}},
  {MainWindow, Prop::Enabled, pointASet, {"SetB1"}},
  {MainWindow, Prop::Checked, pointBSet, {"SetB1"}},
  {MainWindow, Prop::Enabled, pointBSet, {"ABRepeat1", "ClearABPoint1"}},
  {ControlPanel, Prop::Enabled, dvd, {"RepeatTitle"}},
  {MainWindow, Prop::Enabled, speedEnabled, {"PlaybackSpeed1"}},
  {MainWindow, Prop::Enabled, speedDownEnabled, {"SpeedDown"}},
  {MainWindow, Prop::Enabled, speedUpEnabled, {"SpeedUp"}},
  {MainWindow, Prop::Enabled, dvdPlaying, {"DVDMenu1"}},
  {MainWindow, Prop::Enabled, dvdMenuAvailable<0>, {"TitleMenu1"}},
  {MainWindow, Prop::Enabled, dvdMenuAvailable<1>, {"ChapterMenu1"}},
  {MainWindow, Prop::Enabled, dvdMenuAvailable<2>, {"SubtitleMenu1"}},
  {MainWindow, Prop::Enabled, dvdMenuAvailable<3>, {"AudioMenu1"}},
  {MainWindow, Prop::Enabled, dvdMenuAvailable<4>, {"AngleMenu1"}},
  {MainWindow, Prop::Enabled, dvdMenuAvailable<5>, {"RootMenu1"}},
  {MainWindow, Prop::Enabled, chapterEnabled, {"Chapter1"}},
  {MainWindow, Prop::Enabled, dvdPlaying, {"Bookmark1"}},
  {MainWindow, Prop::Enabled, browseBookmarkEnabled, {"BrowserBookmark1", "BrowserBookmark2"}},
  {MainWindow, Prop::Enabled, dvdMainPlaying, {"AddBookmark1", "AddBookmark2", "spSkinSpeedButton02"}},
  {MainWindow, Prop::Enabled, subtitleEnabled, {"Subtitle1"}},
  {MainWindow, Prop::Enabled, subtitleStyleEnabled, {"Synchronous", "SubArrange", "SubEffect"}},
  {MainWindow, Prop::Enabled, dvdPlaying, {"ClosedCaptioning1"}},
  {MainWindow, Prop::Checked, captionsOn, {"EnabledClosedCaptioning1"}},
  {MainWindow, Prop::Enabled, captionsOn, {"BackgroundTransparent1"}},
  {MainWindow, Prop::Checked, captionBackgroundTransparent, {"BackgroundTransparent1"}},
  {MainWindow, Prop::Enabled, largerSubtitles, {"SubEffect_3"}},
  {MainWindow, Prop::Enabled, smallerSubtitles, {"SubEffect_4"}},
  {MainWindow, Prop::Visible, dvd, {"NextSubtitle", "N22", "N119", "N92", "ClosedCaptioning1"}},
  {MainWindow, Prop::Visible, subtitleStyleVisible, {"SubArrange", "SubEffect"}},
  {MainWindow, Prop::Enabled, severalSubtitles, {"NextSubtitle"}},
  {MainWindow, Prop::Enabled, dvdMainPlaying, {"Audio1"}},
  {MainWindow, Prop::Enabled, severalAudios, {"NextAudio"}},
  {MainWindow, Prop::Enabled, dvdMainPlaying, {"Angle1"}},
  {MainWindow, Prop::Enabled, severalAngles, {"NexiAngle"}},
  {MainWindow, Prop::Enabled, videoPlaying, {"DigitalZoom1"}},
  {ControlPanel, Prop::Enabled, videoPlaying, {"DigitalZoom"}},
  {MainWindow, Prop::Visible, videoPlaying, {"VideoTrackBar5"}},
  {MainWindow, Prop::Enabled, videoPlaying, {"VideoWindow_4", "VideoWindow_5", "VideoWindow_7", "VideoWindow_8",
                                             "VideoWindow_9", "VideoWindow_10", "VideoWindow_11", "VideoWindow_12"}},
  {MainWindow, Prop::Enabled, sizedVideoPlaying, {"VideoWindow_6", "spSkinSwitch1"}},
  {MainWindow, Prop::Checked, presetChecked<0>, {"VideoPreset_1"}},
  {MainWindow, Prop::Checked, presetChecked<1>, {"VideoPreset_2"}},
  {MainWindow, Prop::Checked, presetChecked<2>, {"VideoPreset_3"}},
  {MainWindow, Prop::Checked, presetChecked<3>, {"VideoPreset_4"}},
  {MainWindow, Prop::Checked, presetChecked<4>, {"VideoPreset_5"}},
  {MainWindow, Prop::Checked, presetChecked<5>, {"VideoPreset_6"}},
  {MainWindow, Prop::Checked, presetChecked<6>, {"VideoPreset_9"}},
  {MainWindow, Prop::Checked, aspectChecked<0>, {"AR1"}},
  {MainWindow, Prop::Checked, aspectChecked<1>, {"AR2"}},
  {MainWindow, Prop::Checked, aspectChecked<2>, {"AR3"}},
  {MainWindow, Prop::Checked, aspectChecked<3>, {"AR4"}},
  {MainWindow, Prop::Checked, aspectChecked<4>, {"AR5"}},
  {MainWindow, Prop::Checked, aspectChecked<5>, {"AR6"}},
  {MainWindow, Prop::Checked, zoomChecked<0>, {"DigitalZoomOff1"}},
  {MainWindow, Prop::Checked, zoomChecked<20>, {"Zoom2X1"}},
  {MainWindow, Prop::Checked, zoomChecked<30>, {"Zoom3X1"}},
  {MainWindow, Prop::Checked, zoomChecked<40>, {"Zoom4X1"}},
  {MainWindow, Prop::Checked, zoomChecked<50>, {"Zoom5X1"}},
  {MainWindow, Prop::Checked, zoomChecked<60>, {"Zoom6X1"}},
  {MainWindow, Prop::Checked, zoomChecked<70>, {"Zoom7X1"}},
  {MainWindow, Prop::Checked, zoomChecked<80>, {"Zoom8X1"}},
  {MainWindow, Prop::Checked, zoomChecked<90>, {"Zoom9X1"}},
  {MainWindow, Prop::Checked, zoomChecked<99>, {"Zoom10X1"}},
  {MainWindow, Prop::Checked, flipped, {"VideoWindow_6"}},
  {MainWindow, Prop::Checked, normalDisplay, {"VideoWindow_4"}},
  {MainWindow, Prop::Checked, onDesktop, {"VideoWindow_5"}},
  {MainWindow, Prop::Enabled, captureEnabled, {"CaptureImage_1", "CaptureImage2_1", "CaptureImage_3",
                                               "CaptureImage2_3", "spSkinSpeedButton05"}},
  {MainWindow, Prop::Enabled, videoPlaying, {"OSDonoff1"}},
  {MainWindow, Prop::Checked, osdSwitchedOn, {"OSDonoff1"}},
  {MainWindow, Prop::Enabled, hasMediaPath, {"Favorites_2", "Favorites2_2"}},
  {MainWindow, Prop::Visible, subtitleOverlayVisible, {"CnAAText1"}, false, notDvd},

  {MainSkin, Prop::Enabled, dvdPlaying, {"DVD Menu"}},
  {MainSkin, Prop::Enabled, chapterEnabled, {"Chapter"}},
  {MainSkin, Prop::Enabled, dvdPlaying, {"Bookmark"}},
  {MainSkin, Prop::Enabled, always, {"Capture"}},
  {MainSkin, Prop::Enabled, videoPlaying, {"Zoom +", "Zoom -"}},
  {MainSkin, Prop::Down, aspectChecked<0>, {"AR1"}},
  {MainSkin, Prop::Down, aspectChecked<1>, {"AR2"}},
  {MainSkin, Prop::Down, aspectChecked<2>, {"AR3"}},
  {MainSkin, Prop::Down, aspectChecked<3>, {"AR4"}},
  {MainSkin, Prop::Down, aspectChecked<4>, {"AR5"}},
  {MainSkin, Prop::Down, aspectChecked<5>, {"AR6"}},

  {ControlPanel, Prop::Enabled, previousPartEnabled, {"Previous"}, true},
  {ControlPanel, Prop::Enabled, nextPartEnabled, {"Next"}, true},
  {ControlPanel, Prop::Enabled, fastScanEnabled, {"Backward", "Forward"}, true},
  {ControlPanel, Prop::Enabled, started, {"Stop", "Pause"}, true},
  {ControlPanel, Prop::Enabled, stepEnabled, {"Step"}, true},
  {ControlPanel, Prop::Enabled, speedEnabled, {"Speed"}, true},
  {ControlPanel, Prop::Enabled, speedDownEnabled, {"Speed Down"}, true},
  {ControlPanel, Prop::Enabled, speedUpEnabled, {"Speed Up"}, true},
  {ControlPanel, Prop::Down, playing, {"Play"}, true},
  {ControlPanel, Prop::Down, paused, {"Pause"}, true},
  {ControlPanel, Prop::Down, [](const Ctx& c) { return c.s.playState == PlayState::FastBackward; }, {"Backward"}, true},
  {ControlPanel, Prop::Down, [](const Ctx& c) { return c.s.playState == PlayState::FastForward; }, {"Forward"}, true},
  {ControlPanel, Prop::Enabled, videoPlaying, {"OSD"}},
  {ControlPanel, Prop::Enabled, panelNextSubtitle, {"Next Subtitle"}},
  {ControlPanel, Prop::Enabled, panelNextAudio, {"Next Audio"}},
  {ControlPanel, Prop::Enabled, panelNextAngle, {"Next Angle"}},
  {ControlPanel, Prop::Enabled, stepEnabled, {"Up", "Down", "Left", "Right", "Enter"}},
  {ControlPanel, Prop::Enabled, goToEnabled, {"Navigational", "Specified Time", "Repeat"}, true},
  {ControlPanel, Prop::Enabled, dvdPlaying, {"DVD Menu"}, true},
  {ControlPanel, Prop::Enabled, chapterEnabled, {"Chapter"}, true},
  {ControlPanel, Prop::Enabled, dvdPlaying, {"Bookmark"}, true},
  {ControlPanel, Prop::Enabled, always, {"Capture"}, true},
  {ControlPanel, Prop::Enabled, videoPlaying, {"Full Screen"}, true},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<0>, {"1"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<1>, {"2"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<2>, {"3"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<3>, {"4"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<4>, {"5"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<5>, {"6"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<6>, {"7"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<7>, {"8"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<8>, {"9"}},
  {ControlPanel, Prop::Enabled, numberKeyEnabled<9>, {"0", "+10"}},
  {ControlPanel, Prop::Down, playing, {"1 X"}, true},
  {ControlPanel, Prop::Down, forwardRateChecked<20, 40>, {"+ 4 X"}, true},
  {ControlPanel, Prop::Down, forwardRateChecked<80>, {"+ 8 X"}, true},
  {ControlPanel, Prop::Down, forwardRateChecked<160>, {"+ 16 X"}, true},
  {ControlPanel, Prop::Down, forwardRateChecked<320>, {"+ 32 X"}, true},
  {ControlPanel, Prop::Down, backwardRateChecked<20, 40>, {"- 4 X"}, true},
  {ControlPanel, Prop::Down, backwardRateChecked<80>, {"- 8 X"}, true},
  {ControlPanel, Prop::Down, backwardRateChecked<160>, {"- 16 X"}, true},
  {ControlPanel, Prop::Down, backwardRateChecked<320>, {"- 32 X"}, true},
  {ControlPanel, Prop::Enabled, fastScanEnabled, {"1 X", "+ 4 X", "+ 8 X", "+ 16 X", "+ 32 X",
                                                  "- 4 X", "- 8 X", "- 16 X"}, true},
  {ControlPanel, Prop::Enabled, fastScanEnabled, {"- 32 X"}, true},
};
// clang-format on

// Captions of control panel labels; an empty result leaves the label as it is.
QString repeatTypeText(const Ctx& c) {
  // Shows 0 when repeat is off and 1 for every other mode.
  return c.in.repeat.mode == RepeatMode::Off ? QStringLiteral("0") : QStringLiteral("1");
}
// For example, a speedPermille of 1500 gives "1.5" and 500 gives "0.5".
QString speedTypeText(const Ctx& c) { return QString::number(c.s.speedPermille / 1000.0, 'f', 1); }
QString channelTypeText(const Ctx& c) {
  // Speaker modes of "Output": stereo modes, the 3-channel modes, the 2-channel mixes.
  static const char* const kByOutput[] = {"1", "1", "3", "3", "3", "3", "2", "2", "2"};
  const int output = c.in.audioOutput;
  // An output outside the table yields an empty text, so no caption is written; for example,
  // output 4 gives "3" and output 9 gives nothing.
  if (output < 0 || output >= int(std::size(kByOutput))) return {};
  return QLatin1String(kByOutput[output]);
}

// DVD stream labels: the first three letters of the language name, in the main title only.
QString streamLabel(const Ctx& c, const QString& language) {
  // Outside a DVD's main title the result is empty, so no caption is written.
  if (!dvd(c) || !mainTitle(c)) return {};
  // For example, "English" becomes "eng"; names shorter than three letters stay whole.
  return language.toLower().left(3);
}
QString subtitleTypeText(const Ctx& c) { return streamLabel(c, c.in.subtitleLanguage); }
QString audioTypeText(const Ctx& c) { return streamLabel(c, c.in.audioLanguage); }

struct TextRule {
  std::string_view name;
  QString (*text)(const Ctx&);
};
constexpr TextRule kTextRules[] = {
    {"RepeatType", repeatTypeText},   {"SpeedType", speedTypeText},
    {"ChannelType", channelTypeText}, {"SubtitleType", subtitleTypeText},
    {"AudioType", audioTypeText},
};

// The fixed shape of the result: every control the rules name, and for each rule the
// positions of its controls.
struct Layout {
  // One ControlState per distinct surface and name, with every optional field empty; it is copied
  // into ControlStates as the template.
  std::vector<ControlState> controls;
  // The key is the surface's enum number, a '/' and the name, and it maps to a position in
  // controls; ControlStates::find builds the same key.
  QHash<QString, int> index;
  // Parallel to kRules: entry r lists the positions that rule r writes.
  std::vector<std::vector<int>> ruleTargets;
  // Parallel to kTextRules; each caption goes to the panel label and its "_U" twin.
  std::vector<std::vector<int>> textTargets;
  std::vector<int> speedSliderTargets;

  // Returns the existing position for the key, or appends a fresh control and returns its new
  // position. This way, a control that several rules name gets one slot.
  int slot(ControlSurface surface, const QString& name) {
    const QString key = QString::number(int(surface)) + QLatin1Char('/') + name;
    auto it = index.constFind(key);
    if (it != index.constEnd()) return *it;
    controls.push_back(ControlState{surface, name, {}, {}, {}, {}, {}, {}});
    index.insert(key, int(controls.size()) - 1);
    return int(controls.size()) - 1;
  }
  // For example, ("Next", twins) yields the slots of "Next" and "Next_U"; without twins, only the
  // slot of "Next".
  std::vector<int> positionsOf(ControlSurface surface, std::string_view name, bool twins) {
    const QString n = QString::fromLatin1(name.data(), qsizetype(name.size()));
    std::vector<int> out{slot(surface, n)};
    if (twins) out.push_back(slot(surface, n + QStringLiteral("_U")));
    return out;
  }
};

// Built on the first call from the constant tables; C++ initialises the static once, and every
// later call shares it.
const Layout& layout() {
  static const Layout built = [] {
    Layout l;
    for (const Rule& r : kRules) {
      std::vector<int> targets;
      for (std::string_view name : r.names) {
        if (name.empty()) continue;
        for (int i : l.positionsOf(r.surface, name, r.twins)) targets.push_back(i);
      }
      l.ruleTargets.push_back(std::move(targets));
    }
    for (const TextRule& t : kTextRules)
      l.textTargets.push_back(l.positionsOf(ControlPanel, t.name, true));
    // Reuses the slots that the panel's "Speed" rule already created, so the slider value and the
    // enabled state land on the same controls.
    l.speedSliderTargets = l.positionsOf(ControlPanel, "Speed", true);
    return l;
  }();
  return built;
}

// Maps a property to its field so that one loop can apply every kind of rule.
std::optional<bool> ControlState::*member(Prop p) {
  switch (p) {
    case Prop::Enabled: return &ControlState::enabled;
    case Prop::Checked: return &ControlState::checked;
    case Prop::Visible: return &ControlState::visible;
    case Prop::Down: return &ControlState::down;
  }
  // Reached only when p holds a value outside the four enumerators.
  return &ControlState::enabled;
}

}  // namespace

// Returns null for any surface and name that no rule names, and for every name before the first
// computeControlStates call filled index_.
const ControlState* ControlStates::find(ControlSurface surface, const QString& name) const {
  auto it = index_.constFind(QString::number(int(surface)) + QLatin1Char('/') + name);
  return it == index_.constEnd() ? nullptr : &controls[std::size_t(*it)];
}

void computeControlStates(const PlayerState& state, const ControlInputs& inputs,
                          ControlStates& out) {
  const Layout& l = layout();
  // A size mismatch copies the template; the layout never changes afterwards, so this happens only
  // for a fresh or foreign ControlStates. Otherwise every optional is cleared in place, keeping
  // the names and index already present.
  if (out.controls.size() != l.controls.size()) {
    out.controls = l.controls;
    out.index_ = l.index;
  } else {
    for (ControlState& c : out.controls) {
      c.enabled.reset();
      c.checked.reset();
      c.visible.reset();
      c.down.reset();
      c.text.reset();
      c.sliderValue.reset();
    }
  }
  const Ctx ctx{state, inputs};
  for (std::size_t r = 0; r < std::size(kRules); ++r) {
    const Rule& rule = kRules[r];
    // A false appliesIf leaves the targets' property empty rather than false; for example, the
    // scan rate items' enabled state stays unset for non-DVD sources.
    if (rule.appliesIf && !rule.appliesIf(ctx)) continue;
    const bool value = rule.when(ctx);
    const auto field = member(rule.prop);
    // Rules run in table order, so a later rule writing the same property of the same control
    // overwrites an earlier one.
    for (int i : l.ruleTargets[r]) out.controls[std::size_t(i)].*field = value;
  }
  for (std::size_t t = 0; t < std::size(kTextRules); ++t) {
    const QString text = kTextRules[t].text(ctx);
    // An empty caption leaves the text unset on both twins.
    if (text.isEmpty()) continue;
    for (int i : l.textTargets[t]) out.controls[std::size_t(i)].text = text;
  }
  // The slider receives the raw thousandths value, not the one-decimal caption.
  for (int i : l.speedSliderTargets) out.controls[std::size_t(i)].sliderValue = state.speedPermille;
  out.chapterRebuild = ChapterMenuRebuild::None;
  // A chapter menu of two items or fewer asks for a rebuild: DVD chapters for a DVD, the track
  // list for disc tracks and playlist entries. For example, 5 items means no rebuild.
  if (inputs.chapterMenuItems <= 2) {
    if (dvd(ctx))
      out.chapterRebuild = ChapterMenuRebuild::DvdChapters;
    else if (isDiscTrackKind(state.sourceKind) || state.sourceKind == SourceKind::PlaylistItem)
      out.chapterRebuild = ChapterMenuRebuild::DiscTracks;
  }
  out.dvdSubpictureDisplay.reset();
  // Cleared on every call and set to the subtitle setting only for a DVD with an active graph;
  // otherwise it stays empty.
  if (dvd(ctx) && active(ctx)) out.dvdSubpictureDisplay = inputs.subtitlesShown;
}

// Wraps the in-place overload for a fresh result; repeated refreshes can pass the same
// ControlStates to the overload above to keep its layout.
ControlStates computeControlStates(const PlayerState& state, const ControlInputs& inputs) {
  ControlStates out;
  computeControlStates(state, inputs, out);
  return out;
}

}  // namespace kv::status
