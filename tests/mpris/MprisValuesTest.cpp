// The mapping of the player's state to MPRIS 2 values, without a bus: the status strings,
// microseconds, the volume scale, rates, the metadata of each kind of source, the capabilities,
// what PropertiesChanged carries, the seeks and the jump check, the URIs OpenUri takes.
#include "mpris/MprisValues.h"

#include <gtest/gtest.h>

#include <QDBusObjectPath>

#include <limits>

namespace kv::mpris {
namespace {

using media::SourceKind;
using playback::PlayState;

// Baseline facts for a media file that plays, 12 s long and seekable, with play available; source
// number 3 is what yields the track id /org/korvanedvd/track/3 in the tables below, and each test
// copies these facts and changes only the fields it checks.
PlayerFacts playingFile(const QString& path = QStringLiteral("/media/films/The Film.mkv")) {
  PlayerFacts f;
  f.playState = PlayState::Playing;
  f.sourceKind = SourceKind::MediaFile;
  f.mediaPath = path;
  f.lengthUs = 12'000'000;
  f.sourceNumber = 3;
  f.playAvailable = true;
  f.seekable = true;
  return f;
}

// Reads the trackid entry as an object path; an absent entry gives a default QDBusObjectPath, so
// the result is an empty path.
QString idOf(const QVariantMap& metadata) {
  return metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
}

// MPRIS has only three status strings, so both scan states must report Playing.
TEST(MprisValuesTest, PlayStatesAreTheThreeStatusStrings) {
  // clang-format off
  const struct {
    PlayState state;
    const char* status;
  } cases[] = {
      {PlayState::Stopped, "Stopped"},      {PlayState::Playing, "Playing"},
      {PlayState::Paused, "Paused"},        {PlayState::FastForward, "Playing"},
      {PlayState::FastBackward, "Playing"},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(playbackStatus(c.state), QLatin1String(c.status)) << c.status;
}

// Three hours is 10 800 000 000 µs, beyond 32 bits, so the conversions must use 64-bit values.
// Seeks round to the nearest second: 499 999 µs gives 0 and 500 000 gives 1, and negatives round
// the same way, so -400 000 gives 0 and -600 000 gives -1.
TEST(MprisValuesTest, TimesAreMicrosecondsAndSeeksGoToTheNearestSecond) {
  EXPECT_EQ(secondsToUs(0), 0);
  EXPECT_EQ(secondsToUs(7), 7'000'000);
  EXPECT_EQ(secondsToUs(3 * 3600), 10'800'000'000LL);
  EXPECT_EQ(nsToUs(1'500'000'000LL), 1'500'000);
  // clang-format off
  const struct {
    std::int64_t us;
    std::int64_t second;
  } cases[] = {
      {0, 0},          {499'999, 0},     {500'000, 1},       {5'000'000, 5},
      {5'499'999, 5},  {5'500'000, 6},   {-400'000, 0},      {-600'000, -1},
      {7'200'000'000LL, 7200},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(usToNearestSecond(c.us), c.second) << c.us;
}

// Out of range values are clamped both ways, for example 130 % to 1.0 and 1.5 to 100. Incoming
// volumes are rounded rather than truncated: 0.404 gives 40 and 0.406 gives 41. NaN gives 0.
TEST(MprisValuesTest, VolumeMapsThePlayersHundredStepsOntoZeroToOne) {
  const struct {
    int percent;
    double volume;
  } out[] = {{0, 0.0}, {40, 0.4}, {100, 1.0}, {-5, 0.0}, {130, 1.0}};
  for (const auto& c : out) EXPECT_DOUBLE_EQ(volumeToMpris(c.percent), c.volume) << c.percent;
  const struct {
    double volume;
    int percent;
  } in[] = {{0.0, 0},   {0.4, 40},  {0.404, 40}, {0.406, 41},
            {1.0, 100}, {1.5, 100}, {-0.2, 0},   {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : in) EXPECT_EQ(volumeFromMpris(c.volume), c.percent) << c.volume;
}

// speedPermille is divided by 1000, so 1500 gives 1.5. On a DVD in a scan state, the scan rate
// takes the place of the speed, and a backward scan is reported as negative, so 4 gives -4.
TEST(MprisValuesTest, RateIsTheSpeedOrADvdsScanRate) {
  PlayerFacts f = playingFile();
  f.speedPermille = 1500;
  EXPECT_DOUBLE_EQ(playbackRate(f), 1.5);
  f.speedPermille = 200;
  EXPECT_DOUBLE_EQ(playbackRate(f), 0.2);
  f.sourceKind = SourceKind::DvdFolder;
  f.playState = PlayState::FastForward;
  f.forwardRate = 16.0;
  EXPECT_DOUBLE_EQ(playbackRate(f), 16.0);
  f.playState = PlayState::FastBackward;
  f.backwardRate = 4.0;
  EXPECT_DOUBLE_EQ(playbackRate(f), -4.0);

  // Files are limited to 0.2–2.0, while DVDs also accept reverse rates, down to -32.
  EXPECT_DOUBLE_EQ(rateRange(SourceKind::MediaFile).minimum, 0.2);
  EXPECT_DOUBLE_EQ(rateRange(SourceKind::MediaFile).maximum, 2.0);
  EXPECT_DOUBLE_EQ(rateRange(SourceKind::DvdDisc).minimum, -32.0);
  EXPECT_DOUBLE_EQ(rateRange(SourceKind::DvdDisc).maximum, 32.0);
}

// Every case starts from playingFile, so lengthUs stays 12 s and the source number stays 3. A file
// title drops only the last extension, so a.b.mp4 gives "a.b". A playlist entry's track number is
// its playlistIndex, and a DVD's is its chapter. Title 0 is the DVD menu, and chapter 0 leaves out
// ", Chapter". A DVD folder's album is the directory above VIDEO_TS, or else the directory holding
// the IFO. A video CD's trackIndex 1 shows as "Track 2".
TEST(MprisValuesTest, MetadataSaysWhatPlaysForEachKindOfSource) {
  // clang-format off
  const struct {
    const char* name;
    SourceKind kind;
    QString mediaPath;
    QString dvdFolderPath;
    QString discLabel;
    int title, chapter, trackIndex, playlistIndex;
    const char* trackId;
    const char* xesamTitle;  // nullptr: absent
    const char* album;
    const char* url;
    int trackNumber;  // 0: absent
  } cases[] = {
      {"nothing", SourceKind::None, {}, {}, {}, 0, 0, 0, 1, kNoTrack, nullptr, nullptr, nullptr, 0},
      {"file", SourceKind::MediaFile, "/media/films/The Film.mkv", {}, {}, 0, 0, 0, 1,
       "/org/korvanedvd/track/3", "The Film", nullptr, "file:///media/films/The%20Film.mkv", 0},
      {"dotted file", SourceKind::MediaFile, "/m/a.b.mp4", {}, {}, 0, 0, 0, 1,
       "/org/korvanedvd/track/3", "a.b", nullptr, "file:///m/a.b.mp4", 0},
      {"playlist entry", SourceKind::PlaylistItem, "/m/song.mp3", {}, {}, 0, 0, 0, 4,
       "/org/korvanedvd/track/3", "song", nullptr, "file:///m/song.mp3", 4},
      {"dvd title", SourceKind::DvdDisc, {}, {}, "MY_FILM", 2, 3, 0, 1,
       "/org/korvanedvd/track/3/title2", "Title 2, Chapter 3", "MY_FILM", nullptr, 3},
      {"dvd menu", SourceKind::DvdDisc, {}, {}, "MY_FILM", 0, 0, 0, 1,
       "/org/korvanedvd/track/3/menu", "DVD menu", "MY_FILM", nullptr, 0},
      {"dvd folder", SourceKind::DvdFolder, {}, "/films/Heist/VIDEO_TS/VIDEO_TS.IFO", {}, 1, 0, 0,
       1, "/org/korvanedvd/track/3/title1", "Title 1", "Heist",
       "file:///films/Heist/VIDEO_TS/VIDEO_TS.IFO", 0},
      {"dvd folder without VIDEO_TS", SourceKind::DvdFolder, {}, "/films/Rip/VTS_01_0.IFO", {}, 1,
       5, 0, 1, "/org/korvanedvd/track/3/title1", "Title 1, Chapter 5", "Rip",
       "file:///films/Rip/VTS_01_0.IFO", 5},
      {"video cd", SourceKind::VideoCd, {}, {}, "VCD", 0, 0, 1, 1, "/org/korvanedvd/track/3",
       "Track 2", "VCD", nullptr, 2},
      {"audio cd", SourceKind::AudioCd, {}, {}, "Audio CD", 0, 0, 0, 1, "/org/korvanedvd/track/3",
       "Track 1", "Audio CD", nullptr, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    PlayerFacts f = playingFile();
    f.sourceKind = c.kind;
    f.mediaPath = c.mediaPath;
    f.dvdFolderPath = c.dvdFolderPath;
    f.discLabel = c.discLabel;
    f.title = c.title;
    f.chapter = c.chapter;
    f.trackIndex = c.trackIndex;
    f.playlistIndex = c.playlistIndex;
    const QVariantMap m = metadata(f);
    SCOPED_TRACE(c.name);
    // The trackid must be a D-Bus object path, not a string, or clients reading the metadata would
    // see the wrong type.
    EXPECT_EQ(m.value(QStringLiteral("mpris:trackid")).metaType(),
              QMetaType::fromType<QDBusObjectPath>());
    EXPECT_EQ(idOf(m), QLatin1String(c.trackId));
    EXPECT_EQ(trackId(f), QLatin1String(c.trackId));
    auto expectEntry = [&m](const char* key, const char* value) {
      if (value)
        EXPECT_EQ(m.value(QLatin1String(key)).toString(), QString::fromUtf8(value)) << key;
      else
        EXPECT_FALSE(m.contains(QLatin1String(key))) << key;
    };
    expectEntry("xesam:title", c.xesamTitle);
    expectEntry("xesam:album", c.album);
    expectEntry("xesam:url", c.url);
    if (c.trackNumber)
      EXPECT_EQ(m.value(QStringLiteral("xesam:trackNumber")).toInt(), c.trackNumber);
    else
      EXPECT_FALSE(m.contains(QStringLiteral("xesam:trackNumber")));
    // With no source the map holds only the trackid (kNoTrack), and no length, even though
    // lengthUs is 12 s.
    if (c.kind == SourceKind::None) {
      EXPECT_EQ(m.size(), 1);
    } else {
      // mpris:length must be a 64-bit integer in microseconds.
      EXPECT_EQ(m.value(QStringLiteral("mpris:length")).metaType(),
                QMetaType::fromType<qlonglong>());
      EXPECT_EQ(m.value(QStringLiteral("mpris:length")).toLongLong(), 12'000'000);
    }
  }
}

// A length of 0 means the length is not known yet, so the entry is left out rather than sent as
// zero.
TEST(MprisValuesTest, AnUnknownLengthIsLeftOut) {
  PlayerFacts f = playingFile();
  f.lengthUs = 0;
  EXPECT_FALSE(metadata(f).contains(QStringLiteral("mpris:length")));
}

// Play follows playAvailable alone, and pause also needs play available and a state other than
// Stopped. Seeking needs a seekable source, a known non-zero length and a state other than
// Stopped. CanControl is true in every case listed here.
TEST(MprisValuesTest, CapabilitiesFollowTheCommandsAndTheSource) {
  // clang-format off
  const struct {
    const char* name;
    PlayState state;
    bool playAvailable, seekable;
    std::int64_t lengthUs;
    bool canPlay, canPause, canSeek;
  } cases[] = {
      {"playing", PlayState::Playing, true, true, 12'000'000, true, true, true},
      {"paused", PlayState::Paused, true, true, 12'000'000, true, true, true},
      {"stopped", PlayState::Stopped, true, true, 12'000'000, true, false, false},
      {"play not available", PlayState::Playing, false, true, 12'000'000, false, false, true},
      {"clocked source", PlayState::Playing, true, false, 12'000'000, true, true, false},
      {"no length yet", PlayState::Playing, true, true, 0, true, true, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    PlayerFacts f = playingFile();
    f.playState = c.state;
    f.playAvailable = c.playAvailable;
    f.seekable = c.seekable;
    f.lengthUs = c.lengthUs;
    EXPECT_EQ(canPlay(f), c.canPlay) << c.name;
    EXPECT_EQ(canPause(f), c.canPause) << c.name;
    EXPECT_EQ(canSeek(f), c.canSeek) << c.name;
    const QVariantMap p = playerProperties(f);
    EXPECT_EQ(p.value(QStringLiteral("CanPlay")).toBool(), c.canPlay) << c.name;
    EXPECT_EQ(p.value(QStringLiteral("CanPause")).toBool(), c.canPause) << c.name;
    EXPECT_EQ(p.value(QStringLiteral("CanSeek")).toBool(), c.canSeek) << c.name;
    EXPECT_TRUE(p.value(QStringLiteral("CanControl")).toBool()) << c.name;
  }
}

// The position is not part of these properties, so comparing two snapshots never reports it. The
// same facts compared with themselves give an empty change set.
TEST(MprisValuesTest, PropertiesChangedCarriesOnlyWhatChangedAndNeverThePosition) {
  PlayerFacts f = playingFile();
  const QVariantMap before = playerProperties(f);
  EXPECT_FALSE(before.contains(QStringLiteral("Position")));
  EXPECT_TRUE(changedProperties(before, playerProperties(f)).isEmpty());

  // clang-format off
  const struct {
    const char* name;
    void (*change)(PlayerFacts&);
    QStringList changed;
  } cases[] = {
      {"pause", [](PlayerFacts& p) { p.playState = PlayState::Paused; },
       {"PlaybackStatus"}},
      {"stop", [](PlayerFacts& p) { p.playState = PlayState::Stopped; },
       {"PlaybackStatus", "CanPause", "CanSeek"}},
      {"volume", [](PlayerFacts& p) { p.volumePercent = 40; }, {"Volume"}},
      {"speed", [](PlayerFacts& p) { p.speedPermille = 1500; }, {"Rate"}},
      {"next source", [](PlayerFacts& p) { p.sourceNumber = 4; }, {"Metadata"}},
      {"length known", [](PlayerFacts& p) { p.lengthUs = 13'000'000; }, {"Metadata"}},
      {"next available", [](PlayerFacts& p) { p.nextAvailable = true; }, {"CanGoNext"}},
      {"to a dvd", [](PlayerFacts& p) { p.sourceKind = SourceKind::DvdDisc; p.title = 1; },
       {"Metadata", "MinimumRate", "MaximumRate"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    PlayerFacts after = f;
    c.change(after);
    const QVariantMap changed = changedProperties(before, playerProperties(after));
    // The keys and the expected names are both sorted, so the order of names in the table does not
    // matter.
    QStringList keys = changed.keys();
    QStringList expected = c.changed;
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected) << c.name;
  }
}

// Cases traced: 3.4 s + 1.2 s = 4.6 s rounds to 5; 3 s − 10 s stops at 0; 3 s + 9 s lands exactly
// on the 12 s end, which is still a SeekTo; 1 µs more goes past the end, so the seek becomes Next.
TEST(MprisValuesTest, RelativeSeeksStopAtTheStartAndGoNextPastTheEnd) {
  const PlayerFacts f = playingFile();  // 12 s
  // clang-format off
  const struct {
    std::int64_t position, offset;
    SeekPlan::Kind kind;
    std::int64_t second;
  } cases[] = {
      {3'000'000, 2'000'000, SeekPlan::Kind::SeekTo, 5},
      {3'000'000, -10'000'000, SeekPlan::Kind::SeekTo, 0},
      {3'400'000, 1'200'000, SeekPlan::Kind::SeekTo, 5},
      {3'000'000, 9'000'000, SeekPlan::Kind::SeekTo, 12},
      {3'000'000, 9'000'001, SeekPlan::Kind::Next, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    const SeekPlan plan = relativeSeek(f, c.position, c.offset);
    EXPECT_EQ(plan.kind, c.kind) << c.position << " + " << c.offset;
    // The second is checked only for SeekTo, because the other kinds carry no target.
    if (c.kind == SeekPlan::Kind::SeekTo) EXPECT_EQ(plan.second, c.second);
  }
  PlayerFacts stopped = f;
  stopped.playState = PlayState::Stopped;
  // A relative seek while stopped is ignored.
  EXPECT_EQ(relativeSeek(stopped, 0, 1'000'000).kind, SeekPlan::Kind::Ignore);
}

// The target must lie between 0 and the length, with both ends included, so 12 000 000 µs is
// accepted and 12 000 001 is not. The track id must match the current source, so an older source's
// id or kNoTrack is refused with nullopt.
TEST(MprisValuesTest, SetPositionTakesOnlyTheTrackThatPlaysAndPositionsInsideIt) {
  const PlayerFacts f = playingFile();
  const QString id = trackId(f);
  EXPECT_EQ(absoluteSeek(f, id, 5'000'000), std::optional<std::int64_t>(5));
  EXPECT_EQ(absoluteSeek(f, id, 0), std::optional<std::int64_t>(0));
  EXPECT_EQ(absoluteSeek(f, id, 12'000'000), std::optional<std::int64_t>(12));
  EXPECT_EQ(absoluteSeek(f, id, 12'000'001), std::nullopt);
  EXPECT_EQ(absoluteSeek(f, id, -1), std::nullopt);
  EXPECT_EQ(absoluteSeek(f, QStringLiteral("/org/korvanedvd/track/2"), 5'000'000), std::nullopt);
  EXPECT_EQ(absoluteSeek(f, QString::fromLatin1(kNoTrack), 5'000'000), std::nullopt);
}

// The check compares how far the position moved with elapsed × rate while playing, or with no
// movement at all while paused. A one-second DVD step over 58 ms, an 8 s move over 0.5 s at rate
// 16, and a stall with no movement are all tolerated, whereas 4 s and −5 s moves are jumps.
TEST(MprisValuesTest, OnlyMovesOtherThanPlayingOnAreJumps) {
  // clang-format off
  const struct {
    const char* name;
    std::int64_t before, now, elapsed;
    bool playing;
    double rate;
    bool jumped;
  } cases[] = {
      {"playing on", 1'000'000, 1'058'000, 58'000, true, 1.0, false},
      {"paused still", 1'000'000, 1'000'000, 58'000, false, 1.0, false},
      {"seek forward", 1'000'000, 5'000'000, 58'000, true, 1.0, true},
      {"seek back", 6'000'000, 1'000'000, 58'000, true, 1.0, true},
      {"seek while paused", 1'000'000, 5'000'000, 58'000, false, 1.0, true},
      {"dvd second step", 4'000'000, 5'000'000, 58'000, true, 1.0, false},
      {"fast forward", 1'000'000, 9'000'000, 500'000, true, 16.0, false},
      {"long stall", 1'000'000, 1'000'000, 1'000'000, true, 1.0, false},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(positionJumped(c.before, c.now, c.elapsed, c.playing, c.rate), c.jumped) << c.name;
  // The sixth argument narrows the tolerance: here the move of 400 ms in 58 ms is 342 ms beyond
  // the expected move, which exceeds 250 000 µs, so it counts as a jump.
  EXPECT_TRUE(positionJumped(1'000'000, 1'400'000, 58'000, true, 1.0, 250'000));
}

// Only file URIs are offered, which matches the program test, where an http URI is refused.
TEST(MprisValuesTest, OpenUriOffersTheFileSchemeOnly) {
  EXPECT_EQ(supportedUriSchemes(), QStringList{QStringLiteral("file")});
}

}  // namespace
}  // namespace kv::mpris
