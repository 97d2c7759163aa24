// The refresh of control states over the play situations a user meets.
#include "status/ControlStateRules.h"

#include "input/ActionTable.h"
#include "playback/Transport.h"
#include "settings/SettingKeys.h"
#include "status/ControlStateInputs.h"
#include "status/TimerList.h"

#include "support/IdleEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::status {
namespace {

using namespace kv::playback;
using enum ControlSurface;

enum class P { Enabled, Checked, Visible, Down };

std::optional<bool> valueOf(const ControlStates& states, ControlSurface surface, const char* name,
                            P prop) {
  const ControlState* c = states.find(surface, QString::fromLatin1(name));
  if (!c) {
    ADD_FAILURE() << "no rule names " << name;
    return std::nullopt;
  }
  switch (prop) {
    case P::Enabled: return c->enabled;
    case P::Checked: return c->checked;
    case P::Visible: return c->visible;
    case P::Down: return c->down;
  }
  return std::nullopt;
}

struct Situation {
  PlayerState state;
  ControlInputs inputs;
};

Situation mediaFile(PlayState playState, const char* ext, bool hasVideo = true) {
  Situation s;
  s.state.sourceKind = SourceKind::MediaFile;
  s.state.playState = playState;
  s.state.mediaPath = QStringLiteral("/media/clip") + QLatin1String(ext);
  s.state.mediaExt = QLatin1String(ext);
  s.state.hasVideo = hasVideo;
  s.state.inMainTitle = true;
  s.state.reportedVideoWidth = hasVideo ? 320 : 0;
  s.inputs.graphActive = playState != PlayState::Stopped;
  return s;
}

Situation dvd(PlayState playState, bool mainTitle) {
  Situation s;
  s.state.sourceKind = SourceKind::DvdFolder;
  s.state.playState = playState;
  s.state.hasVideo = true;
  s.state.inMainTitle = mainTitle;
  s.state.reportedVideoWidth = 720;
  s.state.title = 1;
  s.state.chapter = 2;
  s.inputs.titleChapterCount = 5;
  s.inputs.graphActive = true;
  return s;
}

Situation audioCd() {
  Situation s;
  s.state.sourceKind = SourceKind::AudioCd;
  s.state.playState = PlayState::Playing;
  s.state.inMainTitle = true;
  s.inputs.trackCount = 4;
  s.inputs.graphActive = true;
  return s;
}

struct Expect {
  ControlSurface surface;
  const char* name;
  P prop;
  bool value;
};

struct Case {
  const char* what;
  Situation situation;
  std::vector<Expect> expects;
};

TEST(ControlStateTest, PlaySituations) {
  Situation dvdMenuWithBookmark = dvd(PlayState::Playing, false);
  dvdMenuWithBookmark.inputs.bookmarkCount = 1;
  Situation dvdMain = dvd(PlayState::Playing, true);
  dvdMain.state.audioCount = 2;
  dvdMain.state.subtitleCount = 1;
  const Case cases[] = {
      {"stopped at start-up",
       Situation{},
       {{MainWindow, "Image1", P::Visible, true},
        {MainWindow, "Stop1", P::Enabled, false},
        {MainWindow, "Step1", P::Enabled, false},
        {ControlPanel, "Stop", P::Enabled, false},
        {ControlPanel, "Pause_U", P::Enabled, false},
        {ControlPanel, "Play", P::Down, false},
        {MainWindow, "VrMatrix1", P::Visible, false},
        {MainSkin, "Capture", P::Enabled, true},
        {ControlPanel, "Capture_U", P::Enabled, true},
        {MainWindow, "Favorites_2", P::Enabled, false}}},
      {"paused media file",
       mediaFile(PlayState::Paused, ".MP4"),
       {{MainWindow, "Image1", P::Visible, false},
        {MainWindow, "Stop1", P::Enabled, true},
        {MainWindow, "Step1", P::Enabled, true},
        {MainWindow, "GoTo1", P::Enabled, false},
        {MainWindow, "PlaybackSpeed1", P::Enabled, false},
        {ControlPanel, "Pause", P::Down, true},
        {ControlPanel, "Pause_U", P::Down, true},
        {ControlPanel, "Play", P::Down, false},
        {MainWindow, "CaptureImage_1", P::Enabled, true},
        {MainWindow, "OSDonoff1", P::Enabled, false},
        {MainWindow, "N1X1", P::Checked, false},
        {MainWindow, "Favorites2_2", P::Enabled, true}}},
      {"playing media file",
       mediaFile(PlayState::Playing, ".MP4"),
       {{MainWindow, "GoTo1", P::Enabled, true},
        {MainWindow, "Forward_10S", P::Enabled, true},
        {MainWindow, "Repeat1", P::Enabled, true},
        {MainWindow, "PlaybackSpeed1", P::Enabled, true},
        {MainWindow, "Chapter1", P::Enabled, false},
        {MainWindow, "FastForward1", P::Enabled, false},
        {MainWindow, "DVDMenu1", P::Enabled, false},
        {MainWindow, "Subtitle1", P::Enabled, true},
        {MainWindow, "SubArrange", P::Visible, true},
        {MainWindow, "NextSubtitle", P::Visible, false},
        {MainWindow, "VrMatrix1", P::Visible, true},
        {MainWindow, "N1X1", P::Checked, true},
        {ControlPanel, "1 X_U", P::Down, true}}},
      {"playing .MKV",
       mediaFile(PlayState::Playing, ".MKV"),
       {{MainWindow, "GoTo1", P::Enabled, false},
        {MainWindow, "SpecifiedTime1", P::Enabled, false},
        {MainWindow, "Backward_5", P::Enabled, false},
        {MainWindow, "PositionC", P::Enabled, false},
        {MainWindow, "Repeat1", P::Enabled, false},
        {MainWindow, "PlaybackSpeed1", P::Enabled, false},
        {MainWindow, "SpeedUp", P::Enabled, false},
        {ControlPanel, "Navigational", P::Enabled, false},
        {MainWindow, "Stop1", P::Enabled, true},
        {MainWindow, "Step1", P::Enabled, true},
        {MainWindow, "DigitalZoom1", P::Enabled, true}}},
      {"DVD in a menu",
       dvd(PlayState::Playing, false),
       {{MainWindow, "FastForward1", P::Enabled, false},
        {MainWindow, "GoTo1", P::Enabled, false},
        {MainWindow, "Audio1", P::Enabled, false},
        {MainWindow, "Angle1", P::Enabled, false},
        {MainWindow, "Subtitle1", P::Enabled, false},
        {MainWindow, "AddBookmark1", P::Enabled, false},
        {MainWindow, "spSkinSpeedButton02", P::Enabled, false},
        {MainWindow, "BrowserBookmark1", P::Enabled, false},
        {MainWindow, "DVDMenu1", P::Enabled, true},
        {MainWindow, "Bookmark1", P::Enabled, true},
        {MainWindow, "Stop1", P::Enabled, true},
        {MainWindow, "Step1", P::Enabled, true},
        {ControlPanel, "Forward", P::Enabled, false},
        {MainWindow, "NextChapter1", P::Enabled, false},
        {MainWindow, "N8X1", P::Enabled, true}}},
      {"DVD menu, disc with a bookmark",
       dvdMenuWithBookmark,
       {{MainWindow, "BrowserBookmark1", P::Enabled, true},
        {MainWindow, "BrowserBookmark2", P::Enabled, true},
        {MainWindow, "AddBookmark2", P::Enabled, false}}},
      {"DVD main title",
       dvdMain,
       {{MainWindow, "FastBackward1", P::Enabled, true},
        {MainWindow, "Audio1", P::Enabled, true},
        {MainWindow, "NextAudio", P::Enabled, true},
        {MainWindow, "NextSubtitle", P::Enabled, false},
        {ControlPanel, "Next Audio", P::Enabled, true},
        {ControlPanel, "Next Subtitle", P::Enabled, false},
        {MainWindow, "AddBookmark1", P::Enabled, true},
        {MainWindow, "NextSubtitle", P::Visible, true},
        {MainWindow, "ClosedCaptioning1", P::Visible, true},
        {MainWindow, "SubEffect", P::Visible, false},
        {MainWindow, "SubArrange", P::Enabled, false},
        {MainWindow, "RepeatTitle1", P::Enabled, true},
        {ControlPanel, "RepeatTitle", P::Enabled, true},
        {MainWindow, "PreviousChapter1", P::Enabled, true},
        {MainWindow, "NextChapter1", P::Enabled, true},
        {ControlPanel, "Next_U", P::Enabled, true}}},
      {"audio CD",
       audioCd(),
       {{MainWindow, "Step1", P::Enabled, false},
        {MainWindow, "CaptureImage2_3", P::Enabled, false},
        {MainWindow, "spSkinSpeedButton05", P::Enabled, false},
        {MainWindow, "DigitalZoom1", P::Enabled, false},
        {MainWindow, "VideoTrackBar5", P::Visible, false},
        {MainSkin, "Zoom +", P::Enabled, false},
        {MainWindow, "OSDonoff1", P::Enabled, false},
        {ControlPanel, "OSD", P::Enabled, false},
        {MainWindow, "VrMatrix1", P::Visible, false},
        {MainWindow, "Stop1", P::Enabled, true},
        {MainWindow, "Chapter1", P::Enabled, true},
        {MainWindow, "GoTo1", P::Enabled, true},
        {MainWindow, "PlaybackSpeed1", P::Enabled, false},
        {MainWindow, "RepeatTitle1", P::Enabled, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ControlStates states = computeControlStates(c.situation.state, c.situation.inputs);
    for (const Expect& e : c.expects)
      EXPECT_EQ(valueOf(states, e.surface, e.name, e.prop), std::optional<bool>(e.value)) << e.name;
  }
}

TEST(ControlStateTest, BothCopiesOfACommandStayEqual) {
  const std::pair<const char*, const char*> menuCopies[] = {
      {"AddBookmark1", "AddBookmark2"},      {"BrowserBookmark1", "BrowserBookmark2"},
      {"CaptureImage_1", "CaptureImage2_1"}, {"CaptureImage_3", "CaptureImage2_3"},
      {"Favorites_2", "Favorites2_2"},       {"N1X1", "N1X2"},
      {"DigitalZoom1", "DigitalZoom1"}};
  Situation fast = dvd(PlayState::FastForward, true);
  fast.inputs.fastForwardTag = 160;
  for (const Situation& s :
       {Situation{}, mediaFile(PlayState::Paused, ".AVI"), mediaFile(PlayState::Playing, ".TS"),
        dvd(PlayState::Playing, true), fast, audioCd()}) {
    const ControlStates states = computeControlStates(s.state, s.inputs);
    for (const auto& [a, b] : menuCopies) {
      const ControlState* first = states.find(MainWindow, QLatin1String(a));
      const ControlState* second = states.find(MainWindow, QLatin1String(b));
      ASSERT_TRUE(first && second) << a;
      EXPECT_EQ(first->enabled, second->enabled) << a;
      EXPECT_EQ(first->checked, second->checked) << a;
    }
    int twins = 0;
    for (const ControlState& c : states.controls) {
      if (c.surface != ControlPanel || !c.name.endsWith(QLatin1String("_U"))) continue;
      const ControlState* base = states.find(ControlPanel, c.name.chopped(2));
      ASSERT_NE(base, nullptr) << c.name.toStdString();
      EXPECT_EQ(base->enabled, c.enabled) << c.name.toStdString();
      EXPECT_EQ(base->down, c.down) << c.name.toStdString();
      EXPECT_EQ(base->text, c.text) << c.name.toStdString();
      EXPECT_EQ(base->sliderValue, c.sliderValue) << c.name.toStdString();
      ++twins;
    }
    EXPECT_GT(twins, 0);
  }
}

TEST(ControlStateTest, NumberKeysFollowThePartsOfTheSource) {
  Situation playlist;
  playlist.state.sourceKind = SourceKind::PlaylistItem;
  playlist.state.playState = PlayState::Playing;
  playlist.state.mediaExt = QStringLiteral(".MP4");
  playlist.state.inMainTitle = true;
  playlist.inputs.playlistCount = 3;
  Situation pausedPlaylist = playlist;
  pausedPlaylist.state.playState = PlayState::Paused;
  Situation vcd = audioCd();
  vcd.state.sourceKind = SourceKind::VideoCd;
  vcd.inputs.trackCount = 2;
  Situation longDvd = dvd(PlayState::Playing, false);  // chapter keys do not need the main title
  longDvd.inputs.titleChapterCount = 10;
  Situation nineChapters = dvd(PlayState::Playing, true);
  nineChapters.inputs.titleChapterCount = 9;
  Situation clockedPlaylist = playlist;  // Repeat1 is off for clocked media
  clockedPlaylist.state.mediaExt = QStringLiteral(".WMV");

  const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "+10"};
  const struct {
    const char* what;
    Situation situation;
    int enabledKeys;  // keys[0 .. enabledKeys) enabled, the rest disabled
  } cases[] = {
      {"playlist of 3", playlist, 3},
      {"paused playlist", pausedPlaylist, 0},
      {"clocked playlist entry", clockedPlaylist, 0},
      {"Video CD of 2 tracks", vcd, 2},
      {"DVD title of 10 chapters", longDvd, 11},
      {"DVD title of 9 chapters", nineChapters, 9},
      {"media file", mediaFile(PlayState::Playing, ".MP4"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ControlStates states = computeControlStates(c.situation.state, c.situation.inputs);
    for (int k = 0; k < int(std::size(keys)); ++k)
      EXPECT_EQ(valueOf(states, ControlPanel, keys[k], P::Enabled), k < c.enabledKeys) << keys[k];
  }
}

TEST(ControlStateTest, PreviousAndNextPart) {
  auto at = [](Situation s, int chapter, int track, int entry) {
    s.state.chapter = chapter;
    s.state.trackIndex = track;
    s.state.playlistIndex = entry;
    return s;
  };
  Situation playlist;
  playlist.state.sourceKind = SourceKind::PlaylistItem;
  playlist.state.playState = PlayState::Playing;
  playlist.inputs.playlistCount = 3;
  Situation emptyPlaylist = playlist;
  emptyPlaylist.inputs.playlistCount = 0;
  const struct {
    const char* what;
    Situation situation;
    bool previous, next;
  } cases[] = {
      {"first DVD chapter", at(dvd(PlayState::Playing, true), 1, 0, 1), false, true},
      {"middle DVD chapter", at(dvd(PlayState::Paused, true), 3, 0, 1), true, true},
      {"last DVD chapter", at(dvd(PlayState::Playing, true), 5, 0, 1), true, false},
      {"DVD menu", at(dvd(PlayState::Playing, false), 3, 0, 1), false, false},
      {"first track", at(audioCd(), 0, 0, 1), false, true},
      {"last track", at(audioCd(), 0, 3, 1), true, false},
      {"last playlist entry", at(playlist, 0, 0, 3), true, false},
      {"first playlist entry", at(playlist, 0, 0, 1), false, true},
      {"emptied playlist", at(emptyPlaylist, 0, 0, 2), false, false},
      {"media file", mediaFile(PlayState::Playing, ".MP4"), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ControlStates states = computeControlStates(c.situation.state, c.situation.inputs);
    EXPECT_EQ(valueOf(states, MainWindow, "PreviousChapter1", P::Enabled), c.previous);
    EXPECT_EQ(valueOf(states, MainWindow, "NextChapter1", P::Enabled), c.next);
    EXPECT_EQ(valueOf(states, ControlPanel, "Previous_U", P::Enabled), c.previous);
    EXPECT_EQ(valueOf(states, ControlPanel, "Next", P::Enabled), c.next);
  }
}

TEST(ControlStateTest, AnEmptyChapterMenuIsRebuiltForItsSource) {
  Situation playlist;
  playlist.state.sourceKind = SourceKind::PlaylistItem;
  const struct {
    const char* what;
    Situation situation;
    int items;
    ChapterMenuRebuild rebuild;
  } cases[] = {
      {"DVD", dvd(PlayState::Playing, false), 2, ChapterMenuRebuild::DvdChapters},
      {"DVD with chapters", dvd(PlayState::Playing, true), 7, ChapterMenuRebuild::None},
      {"audio CD", audioCd(), 2, ChapterMenuRebuild::DiscTracks},
      {"playlist", playlist, 2, ChapterMenuRebuild::DiscTracks},
      {"playlist with entries", playlist, 5, ChapterMenuRebuild::None},
      {"media file", mediaFile(PlayState::Playing, ".MP4"), 2, ChapterMenuRebuild::None},
      {"nothing", Situation{}, 2, ChapterMenuRebuild::None},
  };
  for (auto c : cases) {
    c.situation.inputs.chapterMenuItems = c.items;
    EXPECT_EQ(computeControlStates(c.situation.state, c.situation.inputs).chapterRebuild, c.rebuild)
        << c.what;
  }
}

TEST(ControlStateTest, FastScanButtonsShowTheCheckedRate) {
  const char* buttons[] = {"+ 4 X", "+ 8 X", "+ 16 X", "+ 32 X",
                           "- 4 X", "- 8 X", "- 16 X", "- 32 X"};
  const struct {
    PlayState playState;
    int forwardTag, backwardTag;
    const char* down;  // the one rate button pressed, nullptr: none
  } cases[] = {
      {PlayState::FastForward, 20, 0, "+ 4 X"},
      {PlayState::FastForward, 40, 0, "+ 4 X"},
      {PlayState::FastForward, 80, 0, "+ 8 X"},
      {PlayState::FastForward, 320, 0, "+ 32 X"},
      {PlayState::FastBackward, 0, 5, nullptr},
      {PlayState::FastBackward, 0, 160, "- 16 X"},
      {PlayState::FastBackward, 0, 40, "- 4 X"},
      {PlayState::Playing, 80, 0, nullptr},  // "1 X" holds the mark
  };
  for (const auto& c : cases) {
    Situation s = dvd(c.playState, true);
    s.inputs.fastForwardTag = c.forwardTag;
    s.inputs.fastBackwardTag = c.backwardTag;
    const ControlStates states = computeControlStates(s.state, s.inputs);
    SCOPED_TRACE(testing::Message()
                 << int(c.playState) << " " << c.forwardTag << " " << c.backwardTag);
    for (const char* b : buttons) {
      const bool expected = c.down && std::string(b) == c.down;
      EXPECT_EQ(valueOf(states, ControlPanel, b, P::Down), expected) << b;
      EXPECT_EQ(valueOf(states, ControlPanel, (std::string(b) + "_U").c_str(), P::Down), expected)
          << b;
      EXPECT_EQ(valueOf(states, ControlPanel, b, P::Enabled), true) << b;
    }
    EXPECT_EQ(valueOf(states, ControlPanel, "1 X", P::Down), c.playState == PlayState::Playing);
    EXPECT_EQ(valueOf(states, ControlPanel, "Forward", P::Down),
              c.playState == PlayState::FastForward);
    EXPECT_EQ(valueOf(states, ControlPanel, "Backward_U", P::Down),
              c.playState == PlayState::FastBackward);
  }
}

TEST(ControlStateTest, ScanItemsAreLeftAloneOutsideDvds) {
  const ControlStates file = computeControlStates(mediaFile(PlayState::Playing, ".MP4").state, {});
  const ControlStates stoppedDvd = computeControlStates(dvd(PlayState::Stopped, false).state, {});
  for (const char* item : {"N14X1", "N32X1", "N2X2", "N16X2"}) {
    EXPECT_EQ(valueOf(file, MainWindow, item, P::Enabled), std::nullopt) << item;
    EXPECT_EQ(valueOf(stoppedDvd, MainWindow, item, P::Enabled), false) << item;
  }
}

TEST(ControlStateTest, SpeedLimitsAndPanelTexts) {
  const struct {
    int speed;
    bool down, up;
    const char* text;
  } speeds[] = {{200, false, true, "0.2"},
                {300, true, true, "0.3"},
                {1000, true, true, "1.0"},
                {1500, true, true, "1.5"},
                {2000, true, false, "2.0"}};
  for (const auto& c : speeds) {
    Situation s = mediaFile(PlayState::Playing, ".MP4");
    s.state.speedPermille = c.speed;
    const ControlStates states = computeControlStates(s.state, s.inputs);
    EXPECT_EQ(valueOf(states, MainWindow, "SpeedDown", P::Enabled), c.down) << c.speed;
    EXPECT_EQ(valueOf(states, ControlPanel, "Speed Down_U", P::Enabled), c.down) << c.speed;
    EXPECT_EQ(valueOf(states, MainWindow, "SpeedUp", P::Enabled), c.up) << c.speed;
    EXPECT_EQ(valueOf(states, ControlPanel, "Speed Up", P::Enabled), c.up) << c.speed;
    EXPECT_EQ(states.find(ControlPanel, QStringLiteral("SpeedType_U"))->text,
              QLatin1String(c.text));
    EXPECT_EQ(states.find(ControlPanel, QStringLiteral("Speed"))->sliderValue, c.speed);
  }

  // Speaker mode texts by "Output"; values outside the modes leave the label as it is.
  const std::pair<int, const char*> outputs[] = {{0, "1"}, {1, "1"}, {2, "3"},     {5, "3"},
                                                 {6, "2"}, {8, "2"}, {9, nullptr}, {-1, nullptr}};
  for (const auto& [output, text] : outputs) {
    ControlInputs in;
    in.audioOutput = output;
    const ControlStates states = computeControlStates(PlayerState{}, in);
    const auto expected = text ? std::optional<QString>(QLatin1String(text)) : std::nullopt;
    EXPECT_EQ(states.find(ControlPanel, QStringLiteral("ChannelType"))->text, expected) << output;
    EXPECT_EQ(states.find(ControlPanel, QStringLiteral("ChannelType_U"))->text, expected) << output;
  }

  // DVD stream labels in the main title only.
  const struct {
    Situation situation;
    const char* subtitle;
    const char* audio;
  } streams[] = {{dvd(PlayState::Playing, true), "eng", "fre"},
                 {dvd(PlayState::Playing, false), nullptr, nullptr},
                 {mediaFile(PlayState::Playing, ".MP4"), nullptr, nullptr}};
  for (auto c : streams) {
    c.situation.inputs.subtitleLanguage = QStringLiteral("English");
    c.situation.inputs.audioLanguage = QStringLiteral("French");
    const ControlStates states = computeControlStates(c.situation.state, c.situation.inputs);
    auto expected = [](const char* t) {
      return t ? std::optional<QString>(QLatin1String(t)) : std::nullopt;
    };
    EXPECT_EQ(states.find(ControlPanel, QStringLiteral("SubtitleType_U"))->text,
              expected(c.subtitle));
    EXPECT_EQ(states.find(ControlPanel, QStringLiteral("AudioType"))->text, expected(c.audio));
  }

  for (bool off : {true, false}) {
    ControlInputs in;
    in.repeat.mode = off ? playback::RepeatMode::Off : playback::RepeatMode::Chapter;
    EXPECT_EQ(computeControlStates(PlayerState{}, in)
                  .find(ControlPanel, QStringLiteral("RepeatType"))
                  ->text,
              off ? QStringLiteral("0") : QStringLiteral("1"));
  }
}

TEST(ControlStateTest, SubtitleDisplay) {
  // Media files: the text overlay needs the switch on and at least one cue; DVDs: the
  // subpicture switch, while a graph is active, and the overlay is left alone.
  const struct {
    const char* what;
    Situation situation;
    bool shown;
    int cues;
    std::optional<bool> overlay;
    std::optional<bool> subpicture;
  } cases[] = {
      {"file with cues", mediaFile(PlayState::Playing, ".MP4"), true, 3, true, std::nullopt},
      {"file, subtitles off", mediaFile(PlayState::Playing, ".MP4"), false, 3, false, std::nullopt},
      {"file without cues", mediaFile(PlayState::Playing, ".MP4"), true, 0, false, std::nullopt},
      {"DVD, on", dvd(PlayState::Playing, true), true, 3, std::nullopt, true},
      {"DVD, off", dvd(PlayState::Paused, true), false, 0, std::nullopt, false},
      {"DVD without graph",
       [] {
         auto s = dvd(PlayState::Stopped, false);
         s.inputs.graphActive = false;
         return s;
       }(),
       true, 0, std::nullopt, std::nullopt},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    c.situation.inputs.subtitlesShown = c.shown;
    c.situation.inputs.subtitleCueCount = c.cues;
    const ControlStates states = computeControlStates(c.situation.state, c.situation.inputs);
    EXPECT_EQ(valueOf(states, MainWindow, "CnAAText1", P::Visible), c.overlay);
    EXPECT_EQ(states.dvdSubpictureDisplay, c.subpicture);
  }

  const std::tuple<int, bool, bool> presets[] = {
      {0, true, false}, {2, true, true}, {4, false, true}};
  for (const auto& [preset, larger, smaller] : presets) {
    ControlInputs in;
    in.subtitleSizePreset = preset;
    const ControlStates states = computeControlStates(PlayerState{}, in);
    EXPECT_EQ(valueOf(states, MainWindow, "SubEffect_3", P::Enabled), larger) << preset;
    EXPECT_EQ(valueOf(states, MainWindow, "SubEffect_4", P::Enabled), smaller) << preset;
  }
}

TEST(ControlStateTest, AReusedResultMatchesAFreshOne) {
  // A refresh into the previous result must not keep values the new situation leaves unset.
  ControlStates reused;
  Situation fast = dvd(PlayState::FastBackward, true);
  fast.inputs.fastBackwardTag = 80;
  fast.inputs.audioOutput = 6;
  computeControlStates(fast.state, fast.inputs, reused);
  ControlInputs badOutput;
  badOutput.audioOutput = 42;
  const Situation file = mediaFile(PlayState::Playing, ".MP4");
  computeControlStates(file.state, badOutput, reused);
  const ControlStates fresh = computeControlStates(file.state, badOutput);
  ASSERT_EQ(reused.controls.size(), fresh.controls.size());
  for (std::size_t i = 0; i < fresh.controls.size(); ++i) {
    const ControlState& a = reused.controls[i];
    const ControlState& b = fresh.controls[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_TRUE(a.enabled == b.enabled && a.checked == b.checked && a.visible == b.visible &&
                a.down == b.down && a.text == b.text && a.sliderValue == b.sliderValue)
        << b.name.toStdString();
  }
  EXPECT_EQ(reused.dvdSubpictureDisplay, std::nullopt);
  EXPECT_EQ(fresh.controls.front().name, QStringLiteral("Image1"));
}

using kv::test::IdleEngine;

TEST(ControlStateTest, ScanCommandsPressTheirRateButton) {
  Situation s = dvd(PlayState::Playing, true);
  IdleEngine engine;
  TimerList timers;
  PlayerStateMachine machine(s.state);
  kv::test::IdleSources sources;
  Transport transport(machine, engine, timers, sources);
  auto refresh = [&] {
    takeTransportMenus(s.inputs, transport.menus());
    return computeControlStates(s.state, s.inputs);
  };

  transport.fastScan(ScanDirection::Forward, 80);
  ControlStates states = refresh();
  EXPECT_EQ(valueOf(states, ControlPanel, "+ 8 X_U", P::Down), true);
  EXPECT_EQ(valueOf(states, ControlPanel, "Forward", P::Down), true);
  EXPECT_EQ(valueOf(states, ControlPanel, "1 X", P::Down), false);

  transport.fastScan(ScanDirection::Backward, 20);
  states = refresh();
  EXPECT_EQ(valueOf(states, ControlPanel, "+ 8 X", P::Down), false);
  EXPECT_EQ(valueOf(states, ControlPanel, "- 4 X", P::Down), true);

  transport.playPause();  // back to normal play: only "1 X" is pressed
  states = refresh();
  EXPECT_EQ(valueOf(states, ControlPanel, "- 4 X", P::Down), false);
  EXPECT_EQ(valueOf(states, ControlPanel, "1 X_U", P::Down), true);
  EXPECT_EQ(valueOf(states, MainWindow, "N1X2", P::Checked), true);
}

TEST(ControlStateTest, SettingsTheRulesRead) {
  settings::TypedStore store(QStringLiteral("ControlStateSettings.ini"));
  ControlInputs defaults;
  readControlSettings(defaults, store);
  EXPECT_TRUE(defaults.subtitlesShown);
  EXPECT_EQ(defaults.subtitleSizePreset, 2);
  EXPECT_EQ(defaults.audioOutput, 1);

  settings::write(settings::keys::subtitle::Display, false, store);
  settings::write(settings::keys::subtitle::FontSizePresetIndex, 4, store);
  settings::write(settings::keys::audio_effects::Output, 7, store);
  ControlInputs in;
  readControlSettings(in, store);
  const ControlStates states =
      computeControlStates(mediaFile(PlayState::Playing, ".MP4").state, in);
  EXPECT_EQ(valueOf(states, MainWindow, "SubEffect_3", P::Enabled), false);
  EXPECT_EQ(states.find(ControlPanel, QStringLiteral("ChannelType"))->text, QStringLiteral("2"));
  EXPECT_EQ(valueOf(states, MainWindow, "CnAAText1", P::Visible), false);
}

TEST(ControlStateTest, HotKeyMenuItemsOfTransportAndSeekingAreRefreshed) {
  // A hot key acts only while its menu items are enabled, so the items the action table names
  // for scanning and seeking, and the command each key needs, must be ones the refresh keeps
  // current.
  // The scan rates (not the "1 X" items), the seek steps and the three marks.
  auto transportItem = [](std::string_view item) {
    for (const FastScanItem& f : fastScanItems())
      if (f.tag != 0 && (item == f.forwardName || item == f.backwardName)) return true;
    for (const SeekStepItem& step : seekStepItems())
      if (item == step.backwardName || item == step.forwardName) return true;
    return item == "PositionA" || item == "PositionB" || item == "PositionC";
  };
  const ControlStates states = computeControlStates(dvd(PlayState::Playing, true).state,
                                                    dvd(PlayState::Playing, true).inputs);
  for (const auto& action : kv::input::actionTable()) {
    if (transportItem(action.menuItems[0])) {
      const QString item =
          QString::fromLatin1(action.menuItems[0].data(), qsizetype(action.menuItems[0].size()));
      EXPECT_NE(states.find(MainWindow, item), nullptr) << action.number;
    }
    // The first item a hot key needs is a top-level command the refresh enables or disables
    // ("Play1" is never disabled).
    const std::string_view needed = action.availableWhen[0];
    if (!needed.empty() && needed != "Play1") {
      const QString item = QString::fromLatin1(needed.data(), qsizetype(needed.size()));
      const ControlState* c = states.find(MainWindow, item);
      EXPECT_TRUE(c && c->enabled.has_value()) << action.number << " " << needed;
    }
  }
}

}  // namespace
}  // namespace kv::status
