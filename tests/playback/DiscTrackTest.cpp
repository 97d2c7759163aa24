// Video CD, Super Video CD and audio CD tracks from folder-backed drives, played to the end of
// the disc: each track's end starts the next one, the last one stops.
#include "DiscRig.h"
#include "MediaFixtures.h"

#include "../media/DiscFixtures.h"
#include "playback/NamedFilters.h"
#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kv::playback::test {
namespace {

namespace keys = kv::settings::keys;

class DiscTrackTest : public ::testing::Test {
 protected:
  // Runs once before the suite's tests; the tests below expect the DSP filter in the pipeline.
  static void SetUpTestSuite() {
    ensureApp();
    loadCodecFolder();
  }
};

// A copy of `fixture` grown to `bytes` with zeros, as a track file on a disc is at least that big.
bool paddedCopy(const QString& fixture, const QString& to, qint64 bytes) {
  // QFile::copy makes no parent folders, so the MPEGAV or SEGMENT folder is made first.
  QDir().mkpath(QFileInfo(to).absolutePath());
  // An empty fixture path means the fixture could not be made; QFile::copy also fails when the
  // target already exists.
  if (fixture.isEmpty() || !QFile::copy(fixture, to)) return false;
  QFile f(to);
  // Growing a file with QFile::resize fills the new bytes with zeros, so 9'000'000 gives a 9 MB
  // file that starts with the fixture.
  return f.open(QIODevice::ReadWrite) && f.resize(bytes);
}

// The disc counts as ended once a StopWithMessage timer was started, which happens after the last
// track instead of another start.
bool stopped(const DiscRig& rig) {
  return std::find(rig.timers.started.begin(), rig.timers.started.end(),
                   TimerEntry::StopWithMessage) != rig.timers.started.end();
}

TEST_F(DiscTrackTest, VideoCdTracksPlayOneAfterTheOther) {
  const QString pal = mediaFixture(QStringLiteral("vcd-pal.mpg"));
  const QString ntsc = mediaFixture(QStringLiteral("vcd-ntsc.mpg"));
  ASSERT_FALSE(pal.isEmpty() || ntsc.isEmpty()) << "ffmpeg could not make the fixtures";
  struct Case {
    media::SourceKind kind;
    const char* marker;
    const char* suffix;
    const char* label;
  };
  const Case cases[] = {
      {media::SourceKind::VideoCd, "VCD/INFO.VCD", ".DAT", "label 2"},
      {media::SourceKind::SuperVideoCd, "SVCD/INFO.SVD", ".MPG", "label 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    const QString root = ::kv::test::makeTempFolder(QStringLiteral("vcd"));
    const QString suffix = QLatin1String(c.suffix);
    // The marker is empty; only its place in the folder tree matters.
    ASSERT_TRUE(::kv::test::writeFile(root + QLatin1Char('/') + QLatin1String(c.marker), {}));
    // Played in name order: the short file first in name is no track, SEGMENT holds less.
    ASSERT_TRUE(paddedCopy(pal, root + QStringLiteral("/MPEGAV/AVSEQ00") + suffix, 9'000'000));
    ASSERT_TRUE(paddedCopy(pal, root + QStringLiteral("/MPEGAV/AVSEQ01") + suffix, 10'000'000));
    // The second track is the NTSC copy, so its start reports 240 lines where the first reports
    // 288.
    ASSERT_TRUE(paddedCopy(ntsc, root + QStringLiteral("/MPEGAV/AVSEQ02") + suffix, 10'000'000));
    QDir().mkpath(root + QStringLiteral("/SEGMENT"));
    QFile segment(root + QStringLiteral("/SEGMENT/ITEM0001") + suffix);
    // Resizing the new empty file makes 15'000'000 zero bytes. trackCount at 2 shows it does not
    // count as a track.
    ASSERT_TRUE(segment.open(QIODevice::WriteOnly) && segment.resize(15'000'000));
    segment.close();

    DiscRig rig;
    rig.declareDrives({QStringLiteral("vcd=") + root});
    // The start writes this earlier path, not a disc path, to RecentFile, as checked below.
    rig.state.mediaPath = QStringLiteral("/music/last.mp3");
    rig.startDisc(c.kind, 0);
    EXPECT_EQ(rig.starter.trackCount(), 2);
    ASSERT_TRUE(rig.starter.lastReport().runSucceeded) << rig.error.toStdString();
    EXPECT_EQ(rig.state.playState, PlayState::Playing);
    EXPECT_TRUE(rig.state.hasVideo);
    EXPECT_TRUE(rig.state.nonDvd);
    EXPECT_TRUE(rig.state.inMainTitle);
    EXPECT_EQ(rig.state.osdText, QStringLiteral("Play VCD"));
    EXPECT_EQ(rig.state.reportedVideoHeight, 288);
    EXPECT_TRUE(rig.graph.isInPipeline(kDspFilter));
    EXPECT_TRUE(rig.graph.isInPipeline(kEffectFilter));
    EXPECT_TRUE(rig.hookCalls.contains(QLatin1String(c.label)));
    EXPECT_TRUE(rig.hookCalls.contains(QStringLiteral("track chapters 2")));
    EXPECT_EQ(kv::settings::read(keys::options::RecentFile), QStringLiteral("/music/last.mp3"));

    // spinUntil gives up after 30000 ms. An error also ends the wait, so a failed graph does not
    // use up the whole timeout.
    ASSERT_TRUE(spinUntil([&] { return stopped(rig) || !rig.error.isEmpty(); }, 30000))
        << "the disc ends";
    EXPECT_TRUE(rig.error.isEmpty()) << rig.error.toStdString();
    EXPECT_EQ(rig.completions, 2);
    // Two ends but one restart: the host records only the starts it makes, track index 1 after the
    // first end. The second end stops the disc.
    EXPECT_EQ(rig.host.startedTracks, std::vector<int>{1});
    EXPECT_EQ(rig.host.reportedHeights, std::vector<int>{240})
        << "the second track is the NTSC one";
    rig.graph.stopAndClear();
  }
}

TEST_F(DiscTrackTest, AudioCdTracksPlayThroughTheDspToTheEndOfTheDisc) {
  // A cue image of two tracks, one second and then two seconds long, with its data file beside it.
  const QString cue =
      media::test::makeAudioCdImage(QStringLiteral("cd"), QStringLiteral("Two Tones"), {1, 2});
  ASSERT_FALSE(cue.isEmpty()) << "sox could not make the image";
  DiscRig rig;
  rig.declareDrives({QStringLiteral("cd=") + cue});
  rig.startDisc(media::SourceKind::AudioCd, 0);
  EXPECT_EQ(rig.starter.trackCount(), 2);
  ASSERT_TRUE(rig.starter.lastReport().runSucceeded) << rig.error.toStdString();
  EXPECT_EQ(rig.state.playState, PlayState::Playing);
  EXPECT_FALSE(rig.state.hasVideo);
  EXPECT_EQ(rig.state.osdText, QStringLiteral("Play AudioCD"));
  EXPECT_TRUE(rig.hookCalls.contains(QStringLiteral("label 3")));
  EXPECT_TRUE(rig.graph.isInPipeline(kDspFilter));
  EXPECT_TRUE(rig.graph.isInPipeline("WAVEParser"));

  ASSERT_TRUE(spinUntil([&] { return stopped(rig) || !rig.error.isEmpty(); }, 20000))
      << "the disc ends";
  EXPECT_TRUE(rig.error.isEmpty()) << rig.error.toStdString();
  EXPECT_EQ(rig.host.startedTracks, std::vector<int>{1});
  // Each graphComplete adds the position at that end, or -1 when the graph reports none.
  ASSERT_EQ(rig.endPositions.size(), 2u);
  // Each track is read whole: one second, then two.
  EXPECT_NEAR(rig.endPositions[0] / 1e9, 1.0, 0.15);
  EXPECT_NEAR(rig.endPositions[1] / 1e9, 2.0, 0.15);
  rig.graph.stopAndClear();
}

TEST_F(DiscTrackTest, DiscsWithoutAPlayableTrackStopWithoutAGraph) {
  const QString smallVcd = ::kv::test::makeTempFolder(QStringLiteral("smallvcd"));
  ASSERT_TRUE(::kv::test::writeFile(smallVcd + QStringLiteral("/VCD/INFO.VCD"), {}));
  ASSERT_TRUE(::kv::test::writeFile(smallVcd + QStringLiteral("/MPEGAV/AVSEQ01.MPG"), {}));
  const QString lostBin = media::test::makeAudioCdImage(QStringLiteral("lost"), QString(), {1});
  ASSERT_FALSE(lostBin.isEmpty());
  // Removing disc.bin from the cue's folder leaves a cue whose data is gone.
  QFile::remove(QFileInfo(lostBin).absolutePath() + QStringLiteral("/disc.bin"));
  const QString shortCd = media::test::makeAudioCdImage(QStringLiteral("short"), QString(), {1});
  ASSERT_FALSE(shortCd.isEmpty());

  struct Case {
    const char* what;
    media::SourceKind kind;
    QString drive;
    int track;
    bool reachesTail;  // a failed load ends the start before "RecentFile" is written
  };
  const Case cases[] = {
      {"no track file", media::SourceKind::VideoCd, smallVcd, 0, true},
      {"no drive", media::SourceKind::VideoCd, QString(), 0, true},
      {"image without its data", media::SourceKind::AudioCd, lostBin, 0, true},
      {"track past the last", media::SourceKind::AudioCd, shortCd, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Settings outlast each rig, so RecentFile is cleared first and the check below sees only this
    // case's write.
    kv::settings::write(keys::options::RecentFile, QString());
    DiscRig rig;
    // With no drive declared, index 0 names no drive.
    if (!c.drive.isEmpty()) rig.declareDrives({QStringLiteral("disc=") + c.drive});
    rig.state.mediaPath = QStringLiteral("/music/last.mp3");
    rig.startDisc(c.kind, 0, c.track);
    EXPECT_FALSE(rig.starter.lastReport().runSucceeded);
    EXPECT_EQ(rig.state.playState, PlayState::Stopped);
    // Cases that reach the tail write RecentFile and request no refresh. The failed load leaves
    // RecentFile empty and does request a refresh.
    EXPECT_EQ(kv::settings::read(keys::options::RecentFile).isEmpty(), !c.reachesTail);
    EXPECT_EQ(rig.hookCalls.contains(QStringLiteral("refresh")), !c.reachesTail);
    rig.graph.stopAndClear();
  }
}

}  // namespace
}  // namespace kv::playback::test
