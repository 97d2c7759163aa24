#include "MediaFixtures.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <gst/gst.h>

namespace kv::playback::test {

namespace {

struct Recipe {
  const char* name;
  const char* args;  // ffmpeg arguments between the inputs and the output
  const char* inputs;
};

constexpr const char* kAv = "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine=f=440:sample_rate=48000";
constexpr const char* kA = "-f lavfi -i sine=f=440:sample_rate=44100";
constexpr const char* kV = "-f lavfi -i testsrc=size=160x120:rate=25";
// Video CD pictures, PAL and NTSC.
constexpr const char* kVcdPal = "-f lavfi -i testsrc=size=352x288:rate=25 -f lavfi -i sine=f=440:sample_rate=44100";
constexpr const char* kVcdNtsc = "-f lavfi -i smptebars=size=352x240:rate=30000/1001 -f lavfi -i sine=f=660:sample_rate=44100";

// Two seconds each unless said otherwise.
constexpr Recipe kFixtures[] = {
    {"clip.mkv", "-t 2 -c:v mpeg4 -c:a aac", kAv},
    {"tone.mka", "-t 2 -c:a aac", kA},
    {"clip.mp4", "-t 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac", kAv},
    {"clip.mpg", "-t 2 -c:v mpeg2video -c:a mp2 -f mpeg", kAv},
    {"song.wma", "-t 2 -c:a wmav2", kA},
    {"clip.wmv", "-t 2 -c:v wmv2 -c:a wmav2", kAv},
    {"tone.ogg", "-t 2 -c:a libvorbis", kA},
    {"tone.mp3", "-t 2 -c:a libmp3lame", kA},
    {"tone.wav", "-t 2 -c:a pcm_s16le", kA},
    {"tone.ac3", "-t 2 -c:a ac3", kA},
    {"prog3.ts", "-t 2 -c:v mpeg2video -c:a ac3 -mpegts_service_id 3", kAv},
    {"prog1.ts", "-t 2 -c:v mpeg2video -c:a ac3", kAv},
    {"long.ts", "-t 12 -c:v mpeg2video -g 5 -c:a ac3", kAv},
    {"long.mp4", "-t 12 -c:v libx264 -preset ultrafast -g 5 -pix_fmt yuv420p -c:a aac", kAv},
    {"four.mp4", "-t 4 -c:v libx264 -preset ultrafast -g 5 -pix_fmt yuv420p -c:a aac", kAv},
    {"vcd-pal.mpg", "-t 1 -c:v mpeg1video -b:v 1150k -c:a mp2 -b:a 224k -f mpeg", kVcdPal},
    {"vcd-ntsc.mpg", "-t 1 -c:v mpeg1video -b:v 1150k -c:a mp2 -b:a 224k -f mpeg", kVcdNtsc},
    {"picture.bmp", "-frames:v 1", kV},
    {"picture.png", "-frames:v 1", kV},
};

QString cacheFolder() { return QStringLiteral(KV_TEST_BINARY_DIR "/playback-media"); }

}  // namespace

QString mediaFixture(const QString& name) {
  const QString path = cacheFolder() + QLatin1Char('/') + name;
  if (QFileInfo(path).size() > 0) return path;
  for (const auto& r : kFixtures) {
    if (name != QLatin1String(r.name)) continue;
    QDir().mkpath(cacheFolder());
    // Made under a temporary name so a concurrent or interrupted run never sees half a file.
    const QString part = path + QStringLiteral(".part.") + QFileInfo(path).suffix();
    QStringList args = QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    args += QString::fromLatin1(r.inputs).split(QLatin1Char(' '));
    args += QString::fromLatin1(r.args).split(QLatin1Char(' '));
    args += part;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
      QFile::remove(part);
      return {};
    }
    QFile::remove(path);
    QFile::rename(part, path);
    return path;
  }
  return {};
}

void loadCodecFolder() {
  static const bool done = [] {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    gst_registry_scan_path(gst_registry_get(), QFile::encodeName(kv::platform::codecFolder()).constData());
    return true;
  }();
  (void)done;
}

}  // namespace kv::playback::test
