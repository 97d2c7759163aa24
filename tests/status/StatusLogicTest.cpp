// The main tick's order of work and the time texts, as functions over PlayerState.
#include "status/MainTick.h"
#include "status/TimeText.h"

#include <gtest/gtest.h>

namespace kv::status {
namespace {

using namespace kv::playback;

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

struct Hooks : MainTickHooks {
  std::vector<std::string> calls;
  void setPositionClockEnabled(bool on) override { calls.push_back(on ? "clock on" : "clock off"); }
  void nonDvdLoopCheck() override { calls.push_back("loops"); }
  void subtitleStep() override { calls.push_back("subtitle"); }
  void osdUpdate() override { calls.push_back("osd"); }
};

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

TEST(MainTickTest, NonDvdSourcesFollowTheGraph) {
  PlayerState s;
  s.SourceKind = skMediaFile;
  s.PlayState = psPlaying;
  s.MediaExt = QStringLiteral(".MP4");
  StatusDisplays out;
  Hooks hooks;
  int reads = 0;
  runMainTick(s, graphAt(3599, 12.5, &reads), out, hooks);
  EXPECT_EQ(s.Duration, 3599);
  EXPECT_EQ(s.Position, 12);  // 12.5 rounds to even
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(out.Time, QStringLiteral("00:59:59"));
  EXPECT_EQ(out.Hms, QStringLiteral("00:00:12"));
  EXPECT_EQ(out.Navigational, 12 * 200 / 3599);
  EXPECT_EQ(s.ShownDuration, 3599);
  EXPECT_EQ(s.OsdText, QStringLiteral("00:00:12"));
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"loops", "osd"}));

  // A failed read leaves the position; an unchanged text does not update the OSD again.
  hooks.calls.clear();
  runMainTick(s, graphAt(3599, std::nullopt), out, hooks);
  EXPECT_EQ(s.Position, 12);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"loops"}));

  // The held slider stays where the user put it.
  s.SliderHeld = true;
  out.Navigational = 7;
  runMainTick(s, graphAt(3599, 100.0), out, hooks);
  EXPECT_EQ(out.Navigational, 7);
  EXPECT_EQ(out.Hms, QStringLiteral("00:01:40"));
}

TEST(MainTickTest, StreamsWithoutAUsableDurationAreCountedByTheClock) {
  const struct {
    const char* ext;
    std::uint8_t state;
    const char* clock;  // nullptr: the clock is not touched
  } cases[] = {{".TS", psPlaying, "clock on"},
               {".TS", psPaused, "clock off"},
               {".MKV", psPlaying, "clock on"},
               {".MP4", psPlaying, nullptr}};
  for (const auto& c : cases) {
    PlayerState s;
    s.SourceKind = skMediaFile;
    s.PlayState = c.state;
    s.MediaExt = QLatin1String(c.ext);
    s.Position = 4;
    StatusDisplays out;
    Hooks hooks;
    int reads = 0;
    runMainTick(s, graphAt(0, 9.0, &reads), out, hooks);
    EXPECT_EQ(reads, 0) << c.ext;
    EXPECT_EQ(s.Position, 4);
    EXPECT_EQ(out.Hms, QStringLiteral("00:00:04"));
    const bool touched = !hooks.calls.empty() && hooks.calls.front().rfind("clock", 0) == 0;
    EXPECT_EQ(touched, c.clock != nullptr) << c.ext;
    if (c.clock) EXPECT_EQ(hooks.calls.front(), c.clock);
  }
}

TEST(MainTickTest, TitleAndChapterDisplaysFollowTheKind) {
  const struct {
    std::uint8_t kind;
    const char* title;
    const char* ch;
  } cases[] = {{skDvdDisc, "03", "07"}, {skDvdFolder, "03", "07"},    {skVideoCd, "01", "05"},
               {skAudioCd, "01", "05"}, {skPlaylistItem, "01", "09"}, {skMediaFile, "xx", "yy"},
               {skNone, "xx", "yy"}};
  for (const auto& c : cases) {
    PlayerState s;
    s.SourceKind = c.kind;
    s.Title = 3;
    s.Chapter = 7;
    s.TrackIndex = 4;
    s.PlaylistIndex = 9;
    s.Position = 33;
    s.Duration = 100;
    StatusDisplays out;
    out.Title = QStringLiteral("xx");
    out.Ch = QStringLiteral("yy");
    Hooks hooks;
    MainTickInput stopped;  // no graph: DVD and stopped sources keep their Position
    runMainTick(s, stopped, out, hooks);
    EXPECT_EQ(out.Title, QLatin1String(c.title)) << int(c.kind);
    EXPECT_EQ(out.Ch, QLatin1String(c.ch)) << int(c.kind);
    EXPECT_EQ(s.Position, 33);
    EXPECT_EQ(s.Duration, 100);
  }
}

TEST(MainTickTest, OsdShowsTheTimeBetweenMessagesUnlessSwitchedOff) {
  PlayerState s;
  s.Position = 65;
  StatusDisplays out;
  Hooks hooks;
  MainTickInput in;
  s.OsdMessageActive = true;
  s.OsdText = QStringLiteral("Pause");
  runMainTick(s, in, out, hooks);
  EXPECT_EQ(out.OsdLabel, QStringLiteral("Pause"));
  s.OsdMessageActive = false;
  runMainTick(s, in, out, hooks);
  EXPECT_EQ(out.OsdLabel, QStringLiteral("00:01:05"));
  in.showOsd = false;
  runMainTick(s, in, out, hooks);
  EXPECT_EQ(out.OsdLabel, QString());
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"osd", "osd", "osd"}));

  // Subtitles step only with a file loaded and AutoSrt on.
  for (bool loaded : {false, true})
    for (bool autoSrt : {false, true}) {
      Hooks h;
      in.subtitlesLoaded = loaded;
      in.autoSrt = autoSrt;
      runMainTick(s, in, out, h);
      EXPECT_EQ(std::count(h.calls.begin(), h.calls.end(), "subtitle"), loaded && autoSrt ? 1 : 0);
    }
}

}  // namespace
}  // namespace kv::status
