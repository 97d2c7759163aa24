// The main tick's order of work and the time texts, as functions over PlayerState.
#include "status/MainTick.h"
#include "status/TimeText.h"

#include <gtest/gtest.h>

namespace kv::status {
namespace {

using namespace kv::playback;

// 3723 s is 1 h 2 min 3 s. 90000 s is 25 h and reads 01:00:00, so the hours wrap at a day, and
// negative values read as zero. twoDigits pads to two digits but never cuts longer numbers.
// sliderValue scales the position to a range of 200: 1 * 200 / 3 truncates to 66, and a zero
// duration gives 0.
TEST(TimeTextTest, SecondsReadAsATimeOfDay) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"},     {59, "00:00:59"},    {3599, "00:59:59"}, {3723, "01:02:03"},
               {86399, "23:59:59"}, {90000, "01:00:00"}, {-5, "00:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(hmsText(c.seconds), QLatin1String(c.text)) << c.seconds;
  EXPECT_EQ(twoDigits(3), QStringLiteral("03"));
  EXPECT_EQ(twoDigits(123), QStringLiteral("123"));
  EXPECT_EQ(sliderValue(50, 100), 100);
  EXPECT_EQ(sliderValue(1, 3), 66);
  EXPECT_EQ(sliderValue(5, 0), 0);
}

// What the ticks asked of others, in the tick's order.
struct Hooks {
  std::vector<std::string> calls;
  // take always checks the events in the order clock, loops, subtitle, osd. positionClock holds a
  // value only when the tick switches the clock, and that value says on or off.
  void take(const MainTickEvents& e) {
    if (e.positionClock) calls.push_back(*e.positionClock ? "clock on" : "clock off");
    if (e.loopCheck) calls.push_back("loops");
    if (e.subtitleStep) calls.push_back("subtitle");
    if (e.osdChanged) calls.push_back("osd");
  }
};

// The lambda captures the position by value and the counter pointer, so each graph read is
// counted. A null counter disables the count.
MainTickInput graphAt(std::int64_t duration, std::optional<double> position, int* reads = nullptr) {
  MainTickInput in;
  in.graphActive = true;
  in.polledDurationSeconds = duration;
  in.graphPositionSeconds = [position, reads] {
    if (reads) ++*reads;
    return position;
  };
  return in;
}

// With a usable duration and the .MP4 extension, the clock is left alone, the loop check runs, and
// "osd" is reported because the text changed.
TEST(MainTickTest, NonDvdSourcesFollowTheGraph) {
  PlayerState s;
  s.sourceKind = SourceKind::MediaFile;
  s.playState = PlayState::Playing;
  s.mediaExt = QStringLiteral(".MP4");
  StatusDisplays out;
  Hooks hooks;
  int reads = 0;
  hooks.take(runMainTick(s, s, graphAt(3599, 12.5, &reads), out));
  EXPECT_EQ(s.duration, 3599);
  EXPECT_EQ(s.position, 12);  // 12.5 rounds to even
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(out.durationText, QStringLiteral("00:59:59"));
  EXPECT_EQ(out.positionText, QStringLiteral("00:00:12"));
  // 2400 / 3599 truncates to 0 here.
  EXPECT_EQ(out.seekBar, 12 * 200 / 3599);
  EXPECT_EQ(s.shownDuration, 3599);
  EXPECT_EQ(s.osdText, QStringLiteral("00:00:12"));
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"loops", "osd"}));

  // A failed read leaves the position; an unchanged text does not update the OSD again.
  hooks.calls.clear();
  // std::nullopt stands for a position read that failed.
  hooks.take(runMainTick(s, s, graphAt(3599, std::nullopt), out));
  EXPECT_EQ(s.position, 12);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"loops"}));

  // The held slider stays where the user put it.
  s.sliderHeld = true;
  out.seekBar = 7;
  // The position text still follows the graph to 100 s, and only the seek bar is held.
  hooks.take(runMainTick(s, s, graphAt(3599, 100.0), out));
  EXPECT_EQ(out.seekBar, 7);
  EXPECT_EQ(out.positionText, QStringLiteral("00:01:40"));
}

// With a polled duration of 0, the graph is never read and the position stays at 4 for every
// extension. .TS and .MKV switch the clock on while playing and off while paused, and .MP4 leaves
// the clock alone.
TEST(MainTickTest, StreamsWithoutAUsableDurationAreCountedByTheClock) {
  const struct {
    const char* ext;
    PlayState state;
    const char* clock;  // nullptr: the clock is not touched
  } cases[] = {{".TS", PlayState::Playing, "clock on"},
               {".TS", PlayState::Paused, "clock off"},
               {".MKV", PlayState::Playing, "clock on"},
               {".MP4", PlayState::Playing, nullptr}};
  for (const auto& c : cases) {
    PlayerState s;
    s.sourceKind = SourceKind::MediaFile;
    s.playState = c.state;
    s.mediaExt = QLatin1String(c.ext);
    s.position = 4;
    StatusDisplays out;
    Hooks hooks;
    int reads = 0;
    hooks.take(runMainTick(s, s, graphAt(0, 9.0, &reads), out));
    EXPECT_EQ(reads, 0) << c.ext;
    EXPECT_EQ(s.position, 4);
    EXPECT_EQ(out.positionText, QStringLiteral("00:00:04"));
    // rfind with position 0 checks that the first recorded call starts with "clock".
    const bool touched = !hooks.calls.empty() && hooks.calls.front().rfind("clock", 0) == 0;
    EXPECT_EQ(touched, c.clock != nullptr) << c.ext;
    if (c.clock) EXPECT_EQ(hooks.calls.front(), c.clock);
  }
}

// DVD kinds show the title and chapter as two digits. CDs show title 01 with trackIndex 4 read as
// 05. A playlist item shows 01 with playlistIndex 9 as 09. Files and None leave the "xx" and "yy"
// texts untouched.
TEST(MainTickTest, TitleAndChapterDisplaysFollowTheKind) {
  const struct {
    SourceKind kind;
    const char* title;
    const char* ch;
  } cases[] = {{SourceKind::DvdDisc, "03", "07"},      {SourceKind::DvdFolder, "03", "07"},
               {SourceKind::VideoCd, "01", "05"},      {SourceKind::AudioCd, "01", "05"},
               {SourceKind::PlaylistItem, "01", "09"}, {SourceKind::MediaFile, "xx", "yy"},
               {SourceKind::None, "xx", "yy"}};
  for (const auto& c : cases) {
    PlayerState s;
    s.sourceKind = c.kind;
    s.title = 3;
    s.chapter = 7;
    s.trackIndex = 4;
    s.playlistIndex = 9;
    s.position = 33;
    s.duration = 100;
    StatusDisplays out;
    out.titleText = QStringLiteral("xx");
    out.chapterText = QStringLiteral("yy");
    Hooks hooks;
    MainTickInput stopped;  // no graph: DVD and stopped sources keep their Position
    hooks.take(runMainTick(s, s, stopped, out));
    EXPECT_EQ(out.titleText, QLatin1String(c.title)) << int(c.kind);
    EXPECT_EQ(out.chapterText, QLatin1String(c.ch)) << int(c.kind);
    EXPECT_EQ(s.position, 33);
    EXPECT_EQ(s.duration, 100);
  }
}

// An active message passes through as the OSD text. Otherwise the text is the time of position 65,
// 00:01:05, and showOsd false empties it. Each of the three ticks changes the text, so each
// reports "osd".
TEST(MainTickTest, OsdShowsTheTimeBetweenMessagesUnlessSwitchedOff) {
  PlayerState s;
  s.position = 65;
  StatusDisplays out;
  Hooks hooks;
  MainTickInput in;
  s.osdMessageActive = true;
  s.osdText = QStringLiteral("Pause");
  hooks.take(runMainTick(s, s, in, out));
  EXPECT_EQ(out.osdText, QStringLiteral("Pause"));
  s.osdMessageActive = false;
  hooks.take(runMainTick(s, s, in, out));
  EXPECT_EQ(out.osdText, QStringLiteral("00:01:05"));
  in.showOsd = false;
  hooks.take(runMainTick(s, s, in, out));
  EXPECT_EQ(out.osdText, QString());
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"osd", "osd", "osd"}));

  // Subtitles step only with a file loaded and AutoSrt on.
  for (bool loaded : {false, true})
    for (bool autoSrt : {false, true}) {
      Hooks h;
      in.subtitlesLoaded = loaded;
      in.autoSrt = autoSrt;
      h.take(runMainTick(s, s, in, out));
      // Of the four combinations, only loaded with AutoSrt on gives a single subtitle step.
      EXPECT_EQ(std::count(h.calls.begin(), h.calls.end(), "subtitle"), loaded && autoSrt ? 1 : 0);
    }
}

}  // namespace
}  // namespace kv::status
