// Media classes and groups, source kinds, and the shipped file-type lists.
#include "media/MediaClass.h"
#include "media/SourceKind.h"
#include "platform/Folders.h"
#include "settings/LineList.h"

#include <gtest/gtest.h>

#include <QSet>

namespace kv::media {
namespace {

using enum MediaGroup;

struct ClassCase {
  const char* path;
  const char* mediaClass;
  MediaGroup group;
};

TEST(mediaClassOf, ClassAndGroupOfPaths) {
  const ClassCase cases[] = {
      {"/music/song.mp3", ".MP3", mgMpegAudio},
      {"/music/song.Mp3", ".MP3", mgMpegAudio},
      {"/music/song.MP3", ".MP3", mgMpegAudio},
      {"/src/backup.tar.gz", ".GZ", mgOther},
      {"/films/README", "", mgOther},
      {"/films/x.avi/movie", "", mgOther},  // a dot in a folder name is no extension
      {"/films/x.avi/movie.mkv", ".MKV", mgMatroska},
      {"/films/trailing.", ".", mgOther},
      {"/films/sound.dtswav", ".DTSWAV", mgAc3},
      {"/films/clip.ts", ".TS", mgTransportStream},
      {"/films/clip.trp", ".TRP", mgTransportStream},
      {"/films/clip.divx", ".DIVX", mgAviMp4},
      {"/films/clip.m2p", ".M2P", mgMpegProgram},
      {"/vcd/MPEGAV/AVSEQ01.DAT", ".DAT", mgMpegProgram},
      {"/films/clip.rmvb", ".RMVB", mgRealMedia},
      {"/films/clip.wmv", ".WMV", mgWindowsMedia},
      {"/films/clip.ogm", ".OGM", mgOgg},
      {"/music/tune.it", ".IT", mgModule},
      {"/music/tune.mac", ".MAC", mgMonkeysAudio},
      {"/music/tune.kar", ".KAR", mgPlainAudio},
      {"/music/tune.flac", ".FLAC", mgPlainAudio},
      {"/pics/a.bmp", ".BMP", mgPicture},
      {"/pics/a.png", ".PNG", mgOther},
      {"/films/clip.webm", ".WEBM", mgOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QString cls = mediaClassOf(QString::fromUtf8(c.path));
    EXPECT_EQ(cls, QString::fromUtf8(c.mediaClass));
    EXPECT_EQ(mediaGroupName(mediaGroupOf(cls)), std::string(mediaGroupName(c.group)));
  }
}

TEST(MediaGroups, ClassesCompareExactlyAndBelongToOneGroup) {
  QSet<QString> seen;
  for (const auto& row : mediaGroupTable()) {
    for (const char* cls : row.classes) {
      const QString c = QString::fromLatin1(cls);
      EXPECT_FALSE(seen.contains(c)) << cls << " is in two groups";
      seen.insert(c);
      EXPECT_EQ(mediaGroupOf(c), row.group) << cls;
      // Only mediaClassOf's upper-case form matches; the bare extension does not.
      EXPECT_EQ(mediaGroupOf(c.toLower()), mgOther) << cls;
      EXPECT_EQ(mediaGroupOf(c.mid(1)), mgOther) << cls;
    }
  }
}

TEST(SourceKinds, PlayModeScanMapsDiscTypesOnlyWhenNothingIsChosen) {
  const struct {
    SourceKind current;
    DiscType disc;
    SourceKind expected;
  } cases[] = {
      {skNone, dtNone, skNone},
      {skNone, dtDvdMovie, skDvdDisc},
      {skNone, dtSuperVideoCd, skSuperVideoCd},  // type 2 gives kind 3
      {skNone, dtVideoCd, skVideoCd},
      {skNone, dtAudioCd, skAudioCd},
      {skMediaFile, dtDvdMovie, skMediaFile},
      {skDvdFolder, dtAudioCd, skDvdFolder},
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
      {skNone, false, false, false},     {skDvdDisc, true, true, false},
      {skDvdFolder, true, false, true},  {skSuperVideoCd, false, true, false},
      {skVideoCd, false, true, false},   {skAudioCd, false, true, false},
      {skMediaFile, false, false, true}, {skPlaylistItem, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isDvdKind(c.kind), c.dvd) << int(c.kind);
    EXPECT_EQ(isDiscKind(c.kind), c.disc) << int(c.kind);
    EXPECT_EQ(isFileKind(c.kind), c.file) << int(c.kind);
  }
}

// The shipped lists, as the staged program folder holds them.
QStringList shippedList(const char* name) {
  return kv::settings::loadLines(
      kv::platform::joinPath(kv::platform::shippedDataFolder(), QLatin1String(name)));
}

TEST(ShippedFileTypes, EveryPlayableClassHasOneLowerCaseMask) {
  const QStringList masks = shippedList("ListFileType.ini");
  ASSERT_FALSE(masks.isEmpty());
  EXPECT_EQ(QSet<QString>(masks.begin(), masks.end()).size(), masks.size()) << "duplicate masks";
  for (const QString& mask : masks) {
    EXPECT_TRUE(mask.startsWith(QStringLiteral("*.")) && mask == mask.toLower())
        << mask.toStdString();
  }
  for (const auto& row : mediaGroupTable())
    for (const char* cls : row.classes)
      EXPECT_TRUE(masks.contains(QLatin1Char('*') + QString::fromLatin1(cls).toLower())) << cls;
  for (const char* common : {"*.webm", "*.m4a", "*.opus", "*.mov"})
    EXPECT_TRUE(masks.contains(QLatin1String(common))) << common;

  // The default search selection offers only types of the list.
  const QStringList selected = shippedList("SearchFileType.ini");
  ASSERT_FALSE(selected.isEmpty());
  for (const QString& mask : selected) EXPECT_TRUE(masks.contains(mask)) << mask.toStdString();
}

}  // namespace
}  // namespace kv::media
