#include "MediaFixtures.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <gst/gst.h>

#include <cstdint>

namespace kv::playback::test {

namespace {

struct Recipe {
  const char* name;
  const char* args;  // ffmpeg arguments between the inputs and the output
  const char* inputs;
};

constexpr const char* kAv =
    "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine=f=440:sample_rate=48000";
constexpr const char* kA = "-f lavfi -i sine=f=440:sample_rate=44100";
constexpr const char* kV = "-f lavfi -i testsrc=size=160x120:rate=25";
// Video CD pictures, PAL and NTSC.
constexpr const char* kVcdPal =
    "-f lavfi -i testsrc=size=352x288:rate=25 -f lavfi -i sine=f=440:sample_rate=44100";
constexpr const char* kVcdNtsc =
    "-f lavfi -i smptebars=size=352x240:rate=30000/1001 -f lavfi -i sine=f=660:sample_rate=44100";

// A 4 : 3 picture, red above and blue below, for where the picture goes and how it looks.
constexpr const char* kHalves =
    "-f lavfi -i color=c=red:s=320x120:r=25[t];color=c=blue:s=320x120:r=25[b];[t][b]vstack[out0]";

// Two seconds each unless said otherwise.
constexpr Recipe kFixtures[] = {
    {"clip.mkv", "-t 2 -c:v mpeg4 -c:a aac", kAv},
    {"tone.mka", "-t 2 -c:a aac", kA},
    {"mpeg2.mkv", "-t 2 -c:v mpeg2video -c:a ac3", kAv},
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
    {"six.ts", "-t 6 -c:v mpeg2video -g 5 -c:a ac3", kAv},
    {"long.ts", "-t 12 -c:v mpeg2video -g 5 -c:a ac3", kAv},
    {"long.mp4", "-t 12 -c:v libx264 -preset ultrafast -g 5 -pix_fmt yuv420p -c:a aac", kAv},
    {"four.mp4", "-t 4 -c:v libx264 -preset ultrafast -g 5 -pix_fmt yuv420p -c:a aac", kAv},
    {"vcd-pal.mpg", "-t 1 -c:v mpeg1video -b:v 1150k -c:a mp2 -b:a 224k -f mpeg", kVcdPal},
    {"vcd-ntsc.mpg", "-t 1 -c:v mpeg1video -b:v 1150k -c:a mp2 -b:a 224k -f mpeg", kVcdNtsc},
    {"halves.mkv", "-t 30 -c:v mpeg4 -q:v 2", kHalves},
    // The audio effects: four tones of equal level; a tone on the left only; six channels of
    // AC-3 (a tone each) under video.
    {"tones.wav", "-t 3 -c:a pcm_s16le",
     "-f lavfi -i aevalsrc=0.1*sin(2*PI*100*t)+0.1*sin(2*PI*1000*t)+0.1*sin(2*PI*2000*t)"
     "+0.1*sin(2*PI*10000*t):s=48000:c=stereo"},
    {"left.wav", "-t 3 -c:a pcm_s16le", "-f lavfi -i aevalsrc=0.5*sin(2*PI*1000*t)|0:s=48000"},
    {"surround.mkv", "-t 8 -c:v mpeg2video -g 5 -c:a ac3 -b:a 384k",
     "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
     "aevalsrc=0.3*sin(2*PI*300*t)|0.3*sin(2*PI*500*t)|0.3*sin(2*PI*700*t)|0.3*sin(2*PI*90*t)"
     "|0.3*sin(2*PI*1100*t)|0.3*sin(2*PI*1300*t):s=48000:c=5.1"},
    {"picture.bmp", "-frames:v 1", kV},
    {"picture.png", "-frames:v 1", kV},
    {"picture.gif", "-frames:v 1", kV},
    {"picture.jpg", "-frames:v 1", kV},
    {"picture.webp", "-frames:v 1", kV},
    {"picture.tiff", "-frames:v 1", kV},
    {"tone.dts", "-t 2 -ac 2 -c:a dca -strict -2", "-f lavfi -i sine=f=440:sample_rate=48000"},
    // Two programs: a radio service (program 1, audio only) before the one with the picture.
    {"two.trp",
     "-t 2 -map 0:a -map 1:v -map 2:a -c:v mpeg2video -c:a mp2 -program title=A:st=0 "
     "-program title=B:st=1:st=2 -f mpegts",
     "-f lavfi -i sine=f=300:sample_rate=48000 -f lavfi -i testsrc=size=160x120:rate=25 "
     "-f lavfi -i sine=f=600:sample_rate=48000"},
    // An AC-3 radio service (program 1) before a program with the picture and AC-3 sound: the
    // recipe's connections must keep to one program.
    {"radio-first.trp",
     "-t 2 -map 0:a -map 1:v -map 2:a -c:v mpeg2video -c:a ac3 -program title=A:st=0 "
     "-program title=B:st=1:st=2 -f mpegts",
     "-f lavfi -i sine=f=300:sample_rate=48000 -f lavfi -i testsrc=size=160x120:rate=25 "
     "-f lavfi -i sine=f=600:sample_rate=48000"},
    // Bit-exact (no random identifiers), so the damage below always lands on the same bytes.
    {"eight.mkv", "-t 8 -c:v mpeg4 -g 10 -c:a aac -fflags +bitexact", kAv},
};

QString cacheFolder() { return QStringLiteral(KV_TEST_BINARY_DIR "/playback-media"); }

// Fixtures rewritten from another one after ffmpeg made it.
struct Derived {
  const char* name;
  const char* from;
  bool (*rewrite)(QByteArray& data);
};

std::uint32_t mpegCrc32(const char* data, int size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (int i = 0; i < size; ++i) {
    crc ^= std::uint32_t(std::uint8_t(data[i])) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Every program map section of the stream announces no clock reference (PCR PID 0x1FFF), so a
// demuxer has nothing to measure the file by and no duration is known; it plays by the PTS.
bool dropClockReference(QByteArray& ts) {
  constexpr int kPacket = 188;
  int patched = 0;
  for (int at = 0; at + kPacket <= ts.size(); at += kPacket) {
    char* p = ts.data() + at;
    const bool unitStart = (p[1] & 0x40) != 0;
    const int adaptation = (p[3] >> 4) & 0x3;
    if (p[0] != 0x47 || !unitStart || adaptation != 1) continue;
    const int section = 5 + std::uint8_t(p[4]);  // after the pointer field
    if (section + 12 > kPacket || std::uint8_t(p[section]) != 0x02) continue;  // table 2: PMT
    const int length = ((p[section + 1] & 0x0F) << 8) | std::uint8_t(p[section + 2]);
    if (length < 13 || section + 3 + length > kPacket) continue;
    p[section + 8] = char(p[section + 8] | 0x1F);
    p[section + 9] = char(0xFF);
    const std::uint32_t crc = mpegCrc32(p + section, 3 + length - 4);
    for (int i = 0; i < 4; ++i) p[section + 3 + length - 4 + i] = char(crc >> (24 - 8 * i));
    ++patched;
  }
  return patched > 0;
}

// A stretch of noise over the middle tenth of the file, as a bad sector or a broken download
// leaves.
bool damageTheMiddle(QByteArray& data) {
  std::uint32_t noise = 0x9E3779B9u;
  for (qsizetype i = data.size() * 9 / 20; i < data.size() * 11 / 20; ++i) {
    noise = noise * 1664525u + 1013904223u;
    data[i] = char(noise >> 24);
  }
  return data.size() > 0;
}

constexpr Derived kDerived[] = {
    {"noclock.ts", "six.ts", dropClockReference},
    {"damaged.mkv", "eight.mkv", damageTheMiddle},
    {"damaged.ts", "six.ts", damageTheMiddle},
};

}  // namespace

QString mediaFixture(const QString& name) {
  const QString path = cacheFolder() + QLatin1Char('/') + name;
  if (QFileInfo(path).size() > 0) return path;
  for (const auto& r : kFixtures) {
    if (name != QLatin1String(r.name)) continue;
    QDir().mkpath(cacheFolder());
    // Made under a temporary name so a concurrent or interrupted run never sees half a file.
    const QString part = path + QStringLiteral(".part.") + QFileInfo(path).suffix();
    QStringList args =
        QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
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
  for (const auto& d : kDerived) {
    if (name != QLatin1String(d.name)) continue;
    const QString from = mediaFixture(QLatin1String(d.from));
    QFile in(from);
    if (from.isEmpty() || !in.open(QIODevice::ReadOnly)) return {};
    QByteArray data = in.readAll();
    if (!d.rewrite(data)) return {};
    const QString part = path + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size()) return {};
    out.close();
    QFile::remove(path);
    QFile::rename(part, path);
    return path;
  }
  return {};
}

void loadCodecFolder() {
  static const bool done = [] {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    gst_registry_scan_path(gst_registry_get(),
                           QFile::encodeName(kv::platform::codecFolder()).constData());
    return true;
  }();
  (void)done;
}

}  // namespace kv::playback::test
