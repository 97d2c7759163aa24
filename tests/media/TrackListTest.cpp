// Track lists of Video CDs, Super Video CDs and audio CDs on folder-backed drives; the audio
// tracks are played through cdiocddasrc as the player will.
#include "DiscFixtures.h"

#include "media/DriveTable.h"
#include "media/SystemDriveAccess.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <gst/gst.h>

#include <QFileInfo>

namespace kv::media {
namespace {

using test::makeAudioCdImage;
using test::makeDiscFolder;
using test::makeSizedFile;

// Checks OpticalDriveTable::trackList for folder-backed drives. tracksOf builds a disc folder from
// a marker file and sparse files, scans it through SystemDriveAccess and returns the track paths
// relative to the disc root. The audio CD tests build a cue image, list its tracks, and play one
// through cdiocddasrc to measure its length. MB is a decimal million bytes, so "10 * MB - 1" falls
// just short of the smallest file counted as a track below.
constexpr qint64 MB = 1'000'000;

// One file to create for a test: its path relative to the disc root and its size in bytes.
struct SizedFile {
  const char* path;
  qint64 bytes;
};

// A disc folder with sparse files, scanned as a folder-backed drive; the track file names
// relative to the disc root come back.
QStringList tracksOf(const char* marker, std::initializer_list<SizedFile> files, SourceKind kind) {
  const QString root = makeDiscFolder(QStringLiteral("vcd"), {marker});
  for (const auto& f : files)
    EXPECT_TRUE(makeSizedFile(root + QLatin1Char('/') + QLatin1String(f.path), f.bytes));
  // trackList(0, ...) below reads drive 0, so this folder drive must be the first drive the scan
  // sees.
  SystemDriveAccess access({false, {DriveDevice{QStringLiteral("vcd"), root, true}}});
  OpticalDriveTable table;
  table.scan(access);
  QStringList names;
  for (const DiscTrack& t : table.trackList(0, kind)) {
    // Track paths are absolute; mid() removes the root and its slash, which leaves
    // "MPEGAV/AVSEQ01.DAT".
    EXPECT_TRUE(t.file.startsWith(root + QLatin1Char('/')));
    names << t.file.mid(root.size() + 1);
  }
  return names;
}

// MPEGAV and SEGMENT each total their files of at least 10 MB, and the larger total wins, with
// ties going to SEGMENT. In the first case 11 + 12 = 23 MB beats 20 MB, so MPEGAV's files come
// back sorted by name. If no file reaches 10 MB, every clip is a track. Only ".DAT" counts, and
// names keep their case, with files before subfolders.
TEST(VideoCdTracks, FolderWithTheLargerTotalWins) {
  const struct {
    const char* what;
    std::initializer_list<SizedFile> files;
    QStringList expected;
  } cases[] = {
      {"MPEGAV larger",
       {{"MPEGAV/AVSEQ02.DAT", 11 * MB},
        {"MPEGAV/AVSEQ01.DAT", 12 * MB},
        {"SEGMENT/ITEM0001.DAT", 20 * MB}},
       {"MPEGAV/AVSEQ01.DAT", "MPEGAV/AVSEQ02.DAT"}},
      {"SEGMENT larger",
       {{"MPEGAV/AVSEQ01.DAT", 12 * MB}, {"SEGMENT/ITEM0001.DAT", 13 * MB}},
       {"SEGMENT/ITEM0001.DAT"}},
      {"equal totals play from SEGMENT",
       {{"MPEGAV/AVSEQ01.DAT", 12 * MB}, {"SEGMENT/ITEM0001.DAT", 12 * MB}},
       {"SEGMENT/ITEM0001.DAT"}},
      {"small files are no tracks and do not count",
       {{"MPEGAV/AVSEQ01.DAT", 10 * MB},
        {"MPEGAV/AVSEQ02.DAT", 10 * MB - 1},
        {"SEGMENT/ITEM0001.DAT", 10 * MB - 1},
        {"SEGMENT/ITEM0002.DAT", 9 * MB}},
       {"MPEGAV/AVSEQ01.DAT"}},
      {"a disc of short clips only: every clip is a track",
       {{"MPEGAV/AVSEQ02.DAT", 2 * MB},
        {"MPEGAV/AVSEQ01.DAT", 3 * MB},
        {"SEGMENT/ITEM0001.DAT", MB}},
       {"MPEGAV/AVSEQ01.DAT", "MPEGAV/AVSEQ02.DAT"}},
      {"other extensions are ignored",
       {{"MPEGAV/AVSEQ01.MPG", 12 * MB}, {"MPEGAV/AVSEQ02.DAT.bak", 12 * MB}},
       {}},
      {"lower-case names, files before subfolders",
       {{"mpegav/b/avseq09.dat", 11 * MB},
        {"mpegav/avseq03.dat", 11 * MB},
        {"mpegav/a/avseq07.dat", 11 * MB}},
       {"mpegav/avseq03.dat", "mpegav/a/avseq07.dat", "mpegav/b/avseq09.dat"}},
      {"no track folders", {{"MPEG2/AVSEQ01.DAT", 12 * MB}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tracksOf("VCD/INFO.VCD", c.files, SourceKind::VideoCd), c.expected);
  }
}

// For a Super Video CD only ".MPG" counts. The 2 MB MPEG2 file is too small, so MPEGAV's 11 MB
// loses to SEGMENT's 14 MB, and the 30 MB ".DAT" is ignored.
TEST(VideoCdTracks, SuperVideoCdUsesMpgFiles) {
  EXPECT_EQ(tracksOf("SVCD/INFO.SVD",
                     {{"MPEG2/AVSEQ01.MPG", 2 * MB},
                      {"SEGMENT/ITEM0001.MPG", 14 * MB},
                      {"SEGMENT/ITEM0002.DAT", 30 * MB},
                      {"MPEGAV/AVSEQ01.MPG", 11 * MB}},
                     SourceKind::SuperVideoCd),
            QStringList{"SEGMENT/ITEM0001.MPG"});
  // A real disc keeps its tracks in MPEG2, and they count with MPEGAV's.
  EXPECT_EQ(tracksOf("SVCD/INFO.SVD",
                     {{"MPEG2/AVSEQ02.MPG", 12 * MB},
                      {"MPEG2/AVSEQ01.MPG", 12 * MB},
                      {"SEGMENT/ITEM0001.MPG", 14 * MB}},
                     SourceKind::SuperVideoCd),
            (QStringList{"MPEG2/AVSEQ01.MPG", "MPEG2/AVSEQ02.MPG"}));
  // Under the Video CD marker, a track in MPEG2 is not found.
  EXPECT_TRUE(
      tracksOf("VCD/INFO.VCD", {{"MPEG2/AVSEQ01.DAT", 12 * MB}}, SourceKind::VideoCd).isEmpty())
      << "a Video CD has no MPEG2 folder";
}

TEST(VideoCdTracks, KindsWithoutTrackFiles) {
  EXPECT_TRUE(
      tracksOf("VIDEO_TS/VIDEO_TS.IFO", {{"MPEGAV/AVSEQ01.DAT", 12 * MB}}, SourceKind::DvdDisc)
          .isEmpty());
  // A table that was never scanned returns an empty list for index 0 rather than failing.
  EXPECT_TRUE(OpticalDriveTable().trackList(0, SourceKind::VideoCd).isEmpty());
}

// Plays one track of a cue image through cdiocddasrc; returns the length played in ms.
qint64 playedMillis(const DiscTrack& track) {
  // Returns -1 if the pipeline cannot be built, if no end of stream arrives within 20 s, or if no
  // sample reached the sink. Otherwise the length is the last buffer's timestamp plus its
  // duration. With sync=false the fakesink does not wait for the clock, so a track plays faster
  // than real time.
  GstElement* pipeline = gst_parse_launch(
      "cdiocddasrc name=src ! audio/x-raw ! fakesink name=sink sync=false", nullptr);
  if (!pipeline) return -1;
  GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
  // The cue path serves as the CDDA device, and track numbers start at 1.
  g_object_set(src, "device", track.cddaDevice.toUtf8().constData(), "track",
               guint(track.cddaTrack), nullptr);
  gst_object_unref(src);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* msg = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                               GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  qint64 ms = -1;
  if (msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS) {
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstSample* last = nullptr;
    // The sample from "last-sample" is a new reference and must be released.
    g_object_get(sink, "last-sample", &last, nullptr);
    if (last) {
      GstBuffer* buf = gst_sample_get_buffer(last);
      ms = qint64((GST_BUFFER_PTS(buf) + GST_BUFFER_DURATION(buf)) / GST_MSECOND);
      gst_sample_unref(last);
    }
    gst_object_unref(sink);
  }
  if (msg) gst_message_unref(msg);
  gst_object_unref(bus);
  // The pipeline is set to NULL before its last unref so that its elements release their
  // resources.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ms;
}

TEST(AudioCdTracks, CueImageTracksPlayThroughCdda) {
  gst_init(nullptr, nullptr);
  // Builds a three-track image whose second track is the two-second one; each listed track has no
  // file, the cue as its device, and numbers 1 to 3.
  const QString cue = makeAudioCdImage(QStringLiteral("cd"), QString(), {1, 2, 1});
  ASSERT_FALSE(cue.isEmpty());
  SystemDriveAccess access({false, {DriveDevice{QStringLiteral("cd"), cue, true}}});
  OpticalDriveTable table;
  table.scan(access);
  const QList<DiscTrack> tracks = table.trackList(0, SourceKind::AudioCd);
  ASSERT_EQ(tracks.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tracks[i], (DiscTrack{QString(), cue, i + 1}));
  // The second track is the two-second one.
  EXPECT_NEAR(double(playedMillis(tracks[1])), 2000.0, 30.0);
  // An audio CD has no Video CD tracks.
  EXPECT_TRUE(table.trackList(0, SourceKind::VideoCd).isEmpty());
}

TEST(AudioCdTracks, MixedModeDiscCountsOnlyItsAudioTracks) {
  gst_init(nullptr, nullptr);
  // The trailing true builds a mixed-mode image; the disc is still typed as an audio CD, and only
  // its two audio tracks are listed.
  const QString cue = makeAudioCdImage(QStringLiteral("mixed"), QString(), {1, 2}, true);
  ASSERT_FALSE(cue.isEmpty());
  SystemDriveAccess access({false, {DriveDevice{QStringLiteral("cd"), cue, true}}});
  OpticalDriveTable table;
  table.scan(access);
  EXPECT_EQ(table.drives()[0].discType, DiscType::AudioCd);
  const QList<DiscTrack> tracks = table.trackList(0, SourceKind::AudioCd);
  ASSERT_EQ(tracks.size(), 2);
  // cdda track numbers count audio tracks only: track 2 is the disc's third track.
  EXPECT_NEAR(double(playedMillis(tracks[1])), 2000.0, 30.0);
}

}  // namespace
}  // namespace kv::media
