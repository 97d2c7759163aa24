/*
 * Builds disc fixtures on disk for the media tests: folders of empty marker files, files of a set
 * size, and audio CD, Video CD and DVD images made by running sox, ffmpeg, vcdimager and
 * genisoimage through QProcess. Each image maker starts in a fresh folder from
 * kv::test::makeTempFolder. It returns the path of what it made, or an empty string as soon as a
 * tool or a write fails, so callers only test for empty. makeVideoCdImage and makeVideoCdFolder
 * share one clip maker, and makeUdfOnlyDvdIso rewrites in place the image that makeDvdIso returns.
 */
#include "DiscFixtures.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace kv::media::test {

QString makeDiscFolder(const QString& hint, std::initializer_list<const char*> files) {
  const QString root = kv::test::makeTempFolder(hint);
  for (const char* f : files) kv::test::writeFile(root + QLatin1Char('/') + QLatin1String(f), {});
  return root;
}

// Truncating and then resizing sets the length without writing data; false when the file cannot be
// opened or resized.
bool makeSizedFile(const QString& path, qint64 bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(bytes);
}

QString makeAudioCdImage(const QString& hint, const QString& title,
                         std::initializer_list<int> trackSeconds, bool leadingDataTrack) {
  const QString folder = kv::test::makeTempFolder(hint);
  const QString bin = folder + QStringLiteral("/disc.bin");
  QFile out(bin);
  if (!out.open(QIODevice::WriteOnly)) return {};
  QString cue;
  if (!title.isEmpty()) cue += QStringLiteral("TITLE \"%1\"\n").arg(title);
  cue += QStringLiteral("FILE \"disc.bin\" BINARY\n");
  // sectors counts the 2352-byte sectors already in the .bin and so gives each new track's start;
  // track is the last track number used.
  qint64 sectors = 0;
  int track = 0;
  if (leadingDataTrack) {
    constexpr int kDataSectors = 300;
    cue += QStringLiteral("  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    // The data track is 300 zero sectors, 705600 bytes, so the first audio track starts at
    // 00:04:00.
    out.write(QByteArray(kDataSectors * 2352, '\0'));
    sectors = kDataSectors;
    track = 1;
  }
  for (int seconds : trackSeconds) {
    // CD audio: 44.1 kHz, 16-bit signed little-endian stereo, 2352 bytes per sector.
    QProcess sox;
    // Raw PCM comes on standard output; the tone is 330 + 110 × (tracks before it) Hz, so a plain
    // disc gets 330 then 440 Hz, and after a data track the first audio track gets 440 Hz.
    sox.start(
        QStringLiteral("sox"),
        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
         QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
         QStringLiteral("signed"), QStringLiteral("-L"), QStringLiteral("-t"),
         QStringLiteral("raw"), QStringLiteral("-"), QStringLiteral("synth"),
         QString::number(seconds), QStringLiteral("sine"), QString::number(330 + 110 * track)});
    if (!sox.waitForFinished(30000) || sox.exitCode() != 0) return {};
    const QByteArray pcm = sox.readAllStandardOutput();
    // One second is 44100 × 2 × 2 = 176400 bytes, exactly 75 sectors, so whole seconds fill whole
    // sectors; any other size gives up.
    if (pcm.size() % 2352 != 0) return {};
    ++track;
    // INDEX is minutes:seconds:frames at 75 sectors a second, all zero-padded; a track starting
    // after 375 sectors gets 00:05:00.
    cue += QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2:%3:%4\n")
               .arg(track, 2, 10, QLatin1Char('0'))
               .arg(sectors / 75 / 60, 2, 10, QLatin1Char('0'))
               .arg(sectors / 75 % 60, 2, 10, QLatin1Char('0'))
               .arg(sectors % 75, 2, 10, QLatin1Char('0'));
    sectors += pcm.size() / 2352;
    out.write(pcm);
  }
  out.close();
  const QString cuePath = folder + QStringLiteral("/disc.cue");
  return kv::test::writeFile(cuePath, cue.toUtf8()) ? cuePath : QString();
}

namespace {

// The working folder is optional; success needs a normal exit with code 0 within 60 seconds, so a
// crash, a timeout or a missing program all give false.
bool run(const QString& program, const QStringList& args, const QString& folder = {}) {
  QProcess process;
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, args);
  return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// A clip in the disc's own format: MPEG-1 at 352x288 for a Video CD, MPEG-2 at 480x576 for a
// Super Video CD, with a tone.
QString makeVideoCdClip(const QString& folder, bool superVideoCd, int seconds) {
  const QString clip =
      folder + (superVideoCd ? QStringLiteral("/clip.mpg") : QStringLiteral("/clip.dat.mpg"));
  const QString size = superVideoCd ? QStringLiteral("480x576") : QStringLiteral("352x288");
  // Two lavfi inputs, a test pattern and a 440 Hz sine, are cut to the given seconds by -t;
  // -target picks the PAL VCD or SVCD format and -y overwrites.
  const bool made =
      run(QStringLiteral("ffmpeg"),
          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
           QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
           QStringLiteral("testsrc=size=%1:rate=25").arg(size), QStringLiteral("-f"),
           QStringLiteral("lavfi"), QStringLiteral("-i"),
           QStringLiteral("sine=f=440:sample_rate=44100"), QStringLiteral("-t"),
           QString::number(seconds), QStringLiteral("-target"),
           superVideoCd ? QStringLiteral("pal-svcd") : QStringLiteral("pal-vcd"), clip});
  return made ? clip : QString();
}

}  // namespace

QString makeVideoCdImage(const QString& hint, bool superVideoCd, int seconds) {
  const QString folder = kv::test::makeTempFolder(hint);
  const QString clip = makeVideoCdClip(folder, superVideoCd, seconds);
  if (clip.isEmpty()) return {};
  const QString cue = folder + QStringLiteral("/disc.cue");
  // vcdimager runs in the fixture folder and writes disc.cue and disc.bin there; the cue path is
  // returned.
  const bool made = run(
      QStringLiteral("vcdimager"),
      {QStringLiteral("-t"), superVideoCd ? QStringLiteral("svcd") : QStringLiteral("vcd2"),
       QStringLiteral("-c"), cue, QStringLiteral("-b"), folder + QStringLiteral("/disc.bin"), clip},
      folder);
  return made ? cue : QString();
}

QString makeVideoCdFolder(const QString& hint, bool superVideoCd, int seconds) {
  const QString root = kv::test::makeTempFolder(hint);
  const QString clip = makeVideoCdClip(root, superVideoCd, seconds);
  if (clip.isEmpty()) return {};
  const QString marker =
      superVideoCd ? QStringLiteral("/SVCD/INFO.SVD") : QStringLiteral("/VCD/INFO.VCD");
  // Where the disc's standard puts them (and vcdimager does): MPEG2 on a Super Video CD.
  const QString track =
      superVideoCd ? QStringLiteral("/MPEG2/AVSEQ01.MPG") : QStringLiteral("/MPEGAV/AVSEQ01.DAT");
  // rename does not create folders, so the track's parent is made first.
  QDir().mkpath(QFileInfo(root + track).absolutePath());
  if (!kv::test::writeFile(root + marker, QByteArray(2048, '\0'))) return {};
  // The clip is moved, not copied, so the folder holds only the marker and the track file.
  return QFile::rename(clip, root + track) ? root : QString();
}

QString makeDvdIso(const QString& hint, const QString& dvdFolder, const QString& label) {
  const QString iso = kv::test::makeTempFolder(hint) + QStringLiteral("/disc.iso");
  // The DVD-Video layout (UDF bridge, files in IFO order) needs a real VIDEO_TS; a tree of
  // marker files gets the UDF bridge alone.
  for (const QString& layout : {QStringLiteral("-dvd-video"), QStringLiteral("-udf")}) {
    // The -dvd-video layout is tried first and -udf only when it fails; the first image made is
    // returned.
    if (run(QStringLiteral("genisoimage"), {QStringLiteral("-quiet"), layout, QStringLiteral("-V"),
                                            label, QStringLiteral("-o"), iso, dvdFolder}))
      return iso;
  }
  return {};
}

QString makeUdfOnlyDvdIso(const QString& hint, const QString& dvdFolder, const QString& label) {
  const QString iso = makeDvdIso(hint, dvdFolder, label);
  QFile image(iso);
  if (iso.isEmpty() || !image.open(QIODevice::ReadWrite)) return {};
  // The volume descriptors start at sector 16; the ISO 9660 ones say "CD001", the UDF
  // recognition sequence after them "BEA01", "NSR02", "TEA01".
  int blanked = 0;
  // Sectors 16 to 31 are 2048 bytes each; byte 0 of a descriptor is its type, so the identifier
  // sits in bytes 1 to 5.
  for (qint64 sector = 16; sector < 32; ++sector) {
    image.seek(sector * 2048);
    const QByteArray head = image.read(6);
    if (head.mid(1, 5) != "CD001") continue;
    image.seek(sector * 2048);
    // The whole sector is zeroed; sectors with other identifiers, the UDF ones among them, are
    // left as they were.
    image.write(QByteArray(2048, '\0'));
    ++blanked;
  }
  // An image in which no ISO 9660 descriptor was found is not returned.
  return blanked > 0 ? iso : QString();
}

}  // namespace kv::media::test
