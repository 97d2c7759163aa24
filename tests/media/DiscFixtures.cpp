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
  qint64 sectors = 0;
  int track = 0;
  if (leadingDataTrack) {
    constexpr int kDataSectors = 300;
    cue += QStringLiteral("  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    out.write(QByteArray(kDataSectors * 2352, '\0'));
    sectors = kDataSectors;
    track = 1;
  }
  for (int seconds : trackSeconds) {
    // CD audio: 44.1 kHz, 16-bit signed little-endian stereo, 2352 bytes per sector.
    QProcess sox;
    sox.start(
        QStringLiteral("sox"),
        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
         QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
         QStringLiteral("signed"), QStringLiteral("-L"), QStringLiteral("-t"),
         QStringLiteral("raw"), QStringLiteral("-"), QStringLiteral("synth"),
         QString::number(seconds), QStringLiteral("sine"), QString::number(330 + 110 * track)});
    if (!sox.waitForFinished(30000) || sox.exitCode() != 0) return {};
    const QByteArray pcm = sox.readAllStandardOutput();
    if (pcm.size() % 2352 != 0) return {};
    ++track;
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

}  // namespace kv::media::test
