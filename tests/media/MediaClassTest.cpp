// Media classes and groups, source kinds, and the shipped file-type lists.
#include "media/MediaClass.h"
#include "media/SourceKind.h"
#include "platform/Folders.h"
#include "settings/LineList.h"

#include <gtest/gtest.h>

#include <QSet>

namespace kv::media {
namespace {

// Checks how mediaClassOf turns a path into its upper-case extension with the dot, how
// mediaGroupOf assigns such a class to one group through mediaGroupTable, and how
// sourceKindForDrive and the kind predicates classify sources. It also checks that the shipped
// file-type lists, loaded with loadLines from the shipped data folder, cover every class of the
// table. ClassCase pairs a path with its expected class and group.
struct ClassCase {
  const char* path;
  const char* mediaClass;
  MediaGroup group;
};

TEST(mediaClassOf, ClassAndGroupOfPaths) {
  // Only the last dot of the file name counts: "backup.tar.gz" gives ".GZ", and a name without a
  // dot gives "". A trailing dot gives ".", and classes absent from the table, such as ".PNG",
  // fall into Other.
  const ClassCase cases[] = {
      {"/music/song.mp3", ".MP3", MediaGroup::MpegAudio},
      {"/music/song.Mp3", ".MP3", MediaGroup::MpegAudio},
      {"/music/song.MP3", ".MP3", MediaGroup::MpegAudio},
      {"/src/backup.tar.gz", ".GZ", MediaGroup::Other},
      {"/films/README", "", MediaGroup::Other},
      {"/films/x.avi/movie", "", MediaGroup::Other},  // a dot in a folder name is no extension
      {"/films/x.avi/movie.mkv", ".MKV", MediaGroup::Matroska},
      {"/films/trailing.", ".", MediaGroup::Other},
      {"/films/sound.dtswav", ".DTSWAV", MediaGroup::Ac3},
      {"/films/clip.ts", ".TS", MediaGroup::TransportStream},
      {"/films/clip.trp", ".TRP", MediaGroup::TransportStream},
      {"/films/clip.divx", ".DIVX", MediaGroup::AviMp4},
      {"/films/clip.m2p", ".M2P", MediaGroup::MpegProgram},
      {"/vcd/MPEGAV/AVSEQ01.DAT", ".DAT", MediaGroup::MpegProgram},
      {"/films/clip.rmvb", ".RMVB", MediaGroup::RealMedia},
      {"/films/clip.wmv", ".WMV", MediaGroup::WindowsMedia},
      {"/films/clip.ogm", ".OGM", MediaGroup::Ogg},
      {"/music/tune.it", ".IT", MediaGroup::Module},
      {"/music/tune.mac", ".MAC", MediaGroup::MonkeysAudio},
      {"/music/tune.kar", ".KAR", MediaGroup::PlainAudio},
      {"/music/tune.flac", ".FLAC", MediaGroup::PlainAudio},
      {"/pics/a.bmp", ".BMP", MediaGroup::Picture},
      {"/pics/a.png", ".PNG", MediaGroup::Other},
      {"/films/clip.webm", ".WEBM", MediaGroup::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QString cls = mediaClassOf(QString::fromUtf8(c.path));
    EXPECT_EQ(cls, QString::fromUtf8(c.mediaClass));
    // Groups are compared by name so that a failure prints readable names rather than enum values.
    EXPECT_EQ(mediaGroupName(mediaGroupOf(cls)), std::string(mediaGroupName(c.group)));
  }
}

TEST(MediaGroups, ClassesCompareExactlyAndBelongToOneGroup) {
  // Collects every class across all rows, which catches a class listed under two groups.
  QSet<QString> seen;
  for (const auto& row : mediaGroupTable()) {
    for (const char* cls : row.classes) {
      const QString c = QString::fromLatin1(cls);
      EXPECT_FALSE(seen.contains(c)) << cls << " is in two groups";
      seen.insert(c);
      EXPECT_EQ(mediaGroupOf(c), row.group) << cls;
      // Only mediaClassOf's upper-case form matches; the bare extension does not.
      EXPECT_EQ(mediaGroupOf(c.toLower()), MediaGroup::Other) << cls;
      EXPECT_EQ(mediaGroupOf(c.mid(1)), MediaGroup::Other) << cls;
    }
  }
}

// A disc type is mapped to a kind only while nothing is chosen; any chosen kind passes through
// unchanged, whatever the disc.
TEST(SourceKinds, PlayModeScanMapsDiscTypesOnlyWhenNothingIsChosen) {
  const struct {
    SourceKind current;
    DiscType disc;
    SourceKind expected;
  } cases[] = {
      {SourceKind::None, DiscType::None, SourceKind::None},
      {SourceKind::None, DiscType::DvdMovie, SourceKind::DvdDisc},
      {SourceKind::None, DiscType::SuperVideoCd, SourceKind::SuperVideoCd},  // type 2 gives kind 3
      {SourceKind::None, DiscType::VideoCd, SourceKind::VideoCd},
      {SourceKind::None, DiscType::AudioCd, SourceKind::AudioCd},
      {SourceKind::MediaFile, DiscType::DvdMovie, SourceKind::MediaFile},
      {SourceKind::DvdFolder, DiscType::AudioCd, SourceKind::DvdFolder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sourceKindForDrive(c.current, c.disc), c.expected)
        << int(c.current) << " / disc " << int(c.disc);
  }
}

TEST(SourceKinds, KindGroups) {
  const struct {
    SourceKind kind;
    bool dvd, disc, file;
  } cases[] = {
      {SourceKind::None, false, false, false},     {SourceKind::DvdDisc, true, true, false},
      {SourceKind::DvdFolder, true, false, true},  {SourceKind::SuperVideoCd, false, true, false},
      {SourceKind::VideoCd, false, true, false},   {SourceKind::AudioCd, false, true, false},
      {SourceKind::MediaFile, false, false, true}, {SourceKind::PlaylistItem, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isDvdKind(c.kind), c.dvd) << int(c.kind);
    EXPECT_EQ(isDiscKind(c.kind), c.disc) << int(c.kind);
    EXPECT_EQ(isFileKind(c.kind), c.file) << int(c.kind);
  }
}

// The shipped lists, as the staged program folder holds them.
QStringList shippedList(const char* name) {
  // Reads the staged copy, so these tests need the program folder staged before they run.
  return kv::settings::loadLines(
      kv::platform::joinPath(kv::platform::shippedDataFolder(), QLatin1String(name)));
}

TEST(ShippedFileTypes, EveryPlayableClassHasOneLowerCaseMask) {
  const QStringList masks = shippedList("ListFileType.ini");
  ASSERT_FALSE(masks.isEmpty());
  // Comparing the set size with the list size detects a repeated mask.
  EXPECT_EQ(QSet<QString>(masks.begin(), masks.end()).size(), masks.size()) << "duplicate masks";
  for (const QString& mask : masks) {
    EXPECT_TRUE(mask.startsWith(QStringLiteral("*.")) && mask == mask.toLower())
        << mask.toStdString();
  }
  // Each class must appear as a mask: ".MP3" is lowered and prefixed, giving "*.mp3".
  for (const auto& row : mediaGroupTable())
    for (const char* cls : row.classes)
      EXPECT_TRUE(masks.contains(QLatin1Char('*') + QString::fromLatin1(cls).toLower())) << cls;
  // The list also covers types outside the group table; ".WEBM", for example, groups as Other yet
  // must be playable.
  for (const char* common : {"*.webm", "*.m4a", "*.opus", "*.mov"})
    EXPECT_TRUE(masks.contains(QLatin1String(common))) << common;

  // The default search selection offers only types of the list.
  const QStringList selected = shippedList("SearchFileType.ini");
  ASSERT_FALSE(selected.isEmpty());
  // The default search selection must be a subset of the list of file types.
  for (const QString& mask : selected) EXPECT_TRUE(masks.contains(mask)) << mask.toStdString();
}

}  // namespace
}  // namespace kv::media
