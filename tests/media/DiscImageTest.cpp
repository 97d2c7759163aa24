// Disc images read as the player reads them: their disc type, label and tracks from their own
// file system, and the virtual drives they become when opened.
#include "DiscFixtures.h"

#include "media/DiscImage.h"
#include "media/DriveTable.h"
#include "media/SystemDriveAccess.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

namespace kv::media {
namespace {

using test::makeAudioCdImage;
using test::makeDiscFolder;
using test::makeDvdIso;
using test::makeVideoCdImage;

// An ISO 9660 image of a folder holding `files` (names are what tells a disc's type).
QString isoOf(const QString& hint, std::initializer_list<const char*> files, const QString& label) {
  // The empty files carry a disc's marker names; the tree and the image are made in separate
  // fixture folders.
  return makeDvdIso(hint, makeDiscFolder(hint + QStringLiteral("-tree"), files), label);
}

// 64 KiB of one repeated byte under the given name, so only the extension claims it is an image.
QString garbage(const QString& name) {
  const QString path =
      kv::test::makeTempFolder(QStringLiteral("garbage")) + QLatin1Char('/') + name;
  kv::test::writeFile(path, QByteArray(64 * 1024, '\x5a'));
  return path;
}

TEST(DiscImages, TypeLabelAndTracksComeFromTheImage) {
  const QString vcd = makeVideoCdImage(QStringLiteral("vcd"), false, 1);
  const QString svcd = makeVideoCdImage(QStringLiteral("svcd"), true, 1);
  const QString audio = makeAudioCdImage(QStringLiteral("cd"), QStringLiteral("Tones"), {1, 1});
  const QString dvd =
      isoOf(QStringLiteral("dvd"), {"VIDEO_TS/VIDEO_TS.IFO"}, QStringLiteral("HOLIDAY"));
  const QString data = isoOf(QStringLiteral("data"), {"README.TXT"}, QStringLiteral("FILES"));
  // The UDF reader finds no empty file, and a disc's IFO never is.
  const QString udfTree = makeDiscFolder(QStringLiteral("udf-tree"), {});
  ASSERT_TRUE(kv::test::writeFile(udfTree + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO"),
                                  QByteArray(2048, '\0')));
  const QString udf =
      test::makeUdfOnlyDvdIso(QStringLiteral("udf"), udfTree, QStringLiteral("UDFONLY"));
  // Every fixture must exist before any case runs, so a missing tool stops the test here instead
  // of showing up as wrong disc types.
  for (const QString& made : {vcd, svcd, audio, dvd, data, udf}) ASSERT_FALSE(made.isEmpty());
  QString vcdBin = vcd;
  // The .bin is made beside the .cue with the same base name; opening it must give the same result
  // as the sheet.
  vcdBin.replace(QStringLiteral(".cue"), QStringLiteral(".bin"));
  // Video CD images are expected to list their clip as image track 2 and to carry the label
  // VIDEOCD though none was given; the audio CD takes its label from the cue TITLE; a data disc is
  // readable with no disc type; damaged or missing files are unreadable and have an empty label.
  const struct {
    const char* what;
    QString path;
    bool readable;
    DiscType type;
    QList<int> videoTracks;
    int audioTracks;
    QString label;
  } cases[] = {
      {"Video CD", vcd, true, DiscType::VideoCd, {2}, 0, QStringLiteral("VIDEOCD")},
      {"Video CD opened by its .bin",
       vcdBin,
       true,
       DiscType::VideoCd,
       {2},
       0,
       QStringLiteral("VIDEOCD")},
      {"Super Video CD", svcd, true, DiscType::SuperVideoCd, {2}, 0, QStringLiteral("VIDEOCD")},
      {"audio CD", audio, true, DiscType::AudioCd, {}, 2, QStringLiteral("Tones")},
      {"DVD", dvd, true, DiscType::DvdMovie, {}, 0, QStringLiteral("HOLIDAY")},
      {"DVD with a UDF file system only",
       udf,
       true,
       DiscType::DvdMovie,
       {},
       0,
       QStringLiteral("UDFONLY")},
      {"a data disc", data, true, DiscType::None, {}, 0, QStringLiteral("FILES")},
      {"damaged .iso", garbage(QStringLiteral("bad.iso")), false, DiscType::None, {}, 0, {}},
      {"damaged .cue", garbage(QStringLiteral("bad.cue")), false, DiscType::None, {}, 0, {}},
      {"missing", QStringLiteral("/nonexistent/disc.iso"), false, DiscType::None, {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DiscImageInfo info = readDiscImage(c.path);
    EXPECT_EQ(info.readable, c.readable);
    EXPECT_EQ(info.type, c.type);
    EXPECT_EQ(info.videoTracks, c.videoTracks);
    EXPECT_EQ(info.audioTracks, c.audioTracks);
    EXPECT_EQ(info.label, c.label);
  }
}

TEST(DiscImages, ImagesAreKnownByTheirNames) {
  // A one-second audio CD whose .bin has its .cue beside it.
  const QString cue = makeAudioCdImage(QStringLiteral("names"), {}, {1});
  ASSERT_FALSE(cue.isEmpty());
  QString bin = cue;
  bin.replace(QStringLiteral(".cue"), QStringLiteral(".bin"));
  const QString lonelyBin = garbage(QStringLiteral("lonely.bin"));
  // .iso and .cue count by name alone, in any case and whether or not the file exists; a .bin
  // counts only when its sheet is found.
  EXPECT_TRUE(isDiscImageFile(QStringLiteral("/x/Movie.ISO")));
  EXPECT_TRUE(isDiscImageFile(QStringLiteral("/x/album.cue")));
  EXPECT_TRUE(isDiscImageFile(bin));
  EXPECT_FALSE(isDiscImageFile(lonelyBin)) << "a .bin without its sheet is no image";
  EXPECT_FALSE(isDiscImageFile(QStringLiteral("/x/clip.mkv")));
  // discImageSheet maps a .bin to its .cue, and returns the path unchanged when no sheet exists.
  EXPECT_EQ(discImageSheet(bin), cue);
  EXPECT_EQ(discImageSheet(lonelyBin), lonelyBin);
}

TEST(VirtualDrives, AnOpenedImageIsADriveUntilClosed) {
  const QString vcd = makeVideoCdImage(QStringLiteral("vdrive"), false, 1);
  ASSERT_FALSE(vcd.isEmpty());
  // A declared drive already holds the name disc.cue, so the image's drive must take "disc.cue
  // (2)".
  SystemDriveAccess access(
      {false, {DriveDevice{QStringLiteral("disc.cue"), QStringLiteral("/nowhere"), true}}});
  const QString name = access.openVirtualDrive(vcd);
  EXPECT_EQ(name, QStringLiteral("disc.cue (2)")) << "a declared drive holds the name";
  EXPECT_EQ(access.openVirtualDrive(vcd), name) << "the same image keeps its drive";
  OpticalDriveTable table;
  ASSERT_TRUE(table.scan(access));
  const int index = table.indexOfName(name);
  // The declared drive is at index 0 and the virtual drive follows it.
  ASSERT_EQ(index, 1);
  const OpticalDrive& drive = table.drives()[index];
  EXPECT_EQ(drive.discType, DiscType::VideoCd);
  EXPECT_TRUE(drive.device.isVirtual);
  // The caption keeps 18 characters: "disc.cue (2): " is 14, plus "VIDE", then "...".
  EXPECT_EQ(table.captions()[index], QStringLiteral("disc.cue (2): VIDE..."));
  const QList<DiscTrack> tracks = table.trackList(index, SourceKind::VideoCd);
  ASSERT_EQ(tracks.size(), 1);
  EXPECT_EQ(tracks[0].image, vcd);
  // The track names the image file and its track number on the image.
  EXPECT_EQ(tracks[0].imageTrack, 2);
  // A Video CD offers no Super Video CD tracks.
  EXPECT_TRUE(table.trackList(index, SourceKind::SuperVideoCd).isEmpty());
  access.closeVirtualDrives();
  // After closing, a rescan no longer lists the virtual drive.
  table.scan(access);
  EXPECT_EQ(table.indexOfName(name), -1);
}

}  // namespace
}  // namespace kv::media
