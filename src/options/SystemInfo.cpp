/*
 * Gathers the processor, cache and memory facts for the system-information page and formats the
 * page's lines. readMachineFacts reads /proc/cpuinfo, the cpu0 cache folders under /sys and
 * /proc/meminfo, and hands their text to the parse functions. Those functions take plain text and
 * can be fed any text. readMachineFacts fills only cpu, caches and memory; the drive and playback
 * fields stay as the caller set them. systemReport then turns the whole struct into lines. An
 * unreadable value becomes zero, empty, "No" or "NoSSE" instead of failing.
 */
#include "options/SystemInfo.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace kv::options {

namespace {

// "key<tabs> : value" lines; the value of the first line whose key is `key`, from `from`.
QStringView field(QStringView text, QStringView key) {
  // Lines without a colon are skipped. The key is the trimmed text before the first colon, so "cpu
  // MHz\t\t: 2400.000" gives "2400.000". An absent key gives an empty view.
  for (QStringView line : text.tokenize(u'\n')) {
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) continue;
    if (line.first(colon).trimmed() == key) return line.sliced(colon + 1).trimmed();
  }
  return {};
}

// The first processor's block: /proc/cpuinfo repeats one per processor, blank line between.
QStringView firstBlock(QStringView text) {
  const qsizetype end = text.indexOf(u"\n\n");
  // Text with no blank line, as with a single processor, is one block in full.
  return end < 0 ? text : text.first(end);
}

long long roundedMb(QStringView kbField) {
  // "16318532 kB"
  const QStringView number = kbField.split(u' ', Qt::SkipEmptyParts).value(0);
  bool ok = false;
  const long long kb = number.toLongLong(&ok);
  return ok ? (kb + 512) / 1024 : 0;
}

QString yesNo(bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); }

QString sseName(SseLevel level) {
  switch (level) {
    case SseLevel::Sse1: return QStringLiteral("SSE1");
    case SseLevel::Sse2: return QStringLiteral("SSE2");
    case SseLevel::Sse3: return QStringLiteral("SSE3");
    case SseLevel::None: break;
  }
  return QStringLiteral("NoSSE");
}

QString readSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // /proc files tell no size: read in pieces to the end, at most what a large machine's
  // /proc/cpuinfo holds.
  constexpr qint64 kLargest = 4 * 1024 * 1024;
  QByteArray bytes;
  // Reading stops on an empty read, meaning end of file or an error, or once at least 4 MiB have
  // been gathered. What was read so far is kept.
  while (bytes.size() < kLargest) {
    const QByteArray piece = file.read(64 * 1024);
    if (piece.isEmpty()) break;
    bytes += piece;
  }
  return QString::fromUtf8(bytes);
}

}  // namespace

CpuFacts parseCpuInfo(QStringView text) {
  const QStringView block = firstBlock(text);
  CpuFacts cpu;
  // The first key with a non-empty value wins. If no key has one, the name stays empty.
  for (const char16_t* key : {u"model name", u"Processor", u"Hardware"}) {
    cpu.name = field(block, key).toString();
    if (!cpu.name.isEmpty()) break;
  }
  bool ok = false;
  const double mhz = field(block, u"cpu MHz").toDouble(&ok);
  // Unreadable, non-positive and implausible values leave 0. A reading of 2399.998 rounds to 2400.
  if (ok && mhz > 0 && mhz < 1e6) cpu.mhz = int(std::lround(mhz));
  QStringList flags;
  for (QStringView flag : field(block, u"flags").split(u' ', Qt::SkipEmptyParts))
    flags << flag.toString();
  cpu.mmx = flags.contains(QStringLiteral("mmx"));
  cpu.threeDNow = flags.contains(QStringLiteral("3dnow"));
  cpu.mmxExtensions = flags.contains(QStringLiteral("mmxext"));
  cpu.threeDNowExtensions = flags.contains(QStringLiteral("3dnowext"));
  // The flags are whole words of a list, so "sse" does not match "sse2". The highest level present
  // wins: pni alone gives SSE3.
  cpu.sse = flags.contains(QStringLiteral("pni"))    ? SseLevel::Sse3
            : flags.contains(QStringLiteral("sse2")) ? SseLevel::Sse2
            : flags.contains(QStringLiteral("sse"))  ? SseLevel::Sse1
                                                     : SseLevel::None;
  return cpu;
}

int cacheSizeKb(QStringView size) {
  size = size.trimmed();
  if (size.isEmpty()) return 0;
  int scale = 0;  // bytes below a kilobyte count as none
  if (size.endsWith(u'K', Qt::CaseInsensitive)) scale = 1;
  if (size.endsWith(u'M', Qt::CaseInsensitive)) scale = 1024;
  // Any other last character, including G, reads as 0.
  if (scale == 0) return 0;
  bool ok = false;
  const int number = size.chopped(1).toInt(&ok);
  // The upper bound keeps number * scale inside int: 1024 * 1024 M is 2^30 KB.
  return ok && number >= 0 && number <= 1024 * 1024 ? number * scale : 0;
}

CacheFacts parseCaches(const QList<CacheIndex>& indexes) {
  CacheFacts facts;
  for (const CacheIndex& cache : indexes) {
    const QString level = cache.level.trimmed();
    const QString type = cache.type.trimmed();
    const int kb = cacheSizeKb(cache.size);
    // The trims remove the newline the files end with. A later index of the same level and type
    // overwrites an earlier one.
    if (level == QLatin1String("1") && type == QLatin1String("Instruction")) facts.l1CodeKb = kb;
    if (level == QLatin1String("1") && type == QLatin1String("Data")) facts.l1DataKb = kb;
    if (level == QLatin1String("2")) facts.l2Kb = kb;
  }
  return facts;
}

MemoryFacts parseMemInfo(QStringView text) {
  MemoryFacts memory;
  memory.totalMb = roundedMb(field(text, u"MemTotal"));
  QStringView available = field(text, u"MemAvailable");
  // MemFree stands in only when MemAvailable has no value.
  if (available.isEmpty()) available = field(text, u"MemFree");
  memory.freeMb = roundedMb(available);
  return memory;
}

// Four sections in a fixed order, with empty strings between them. The drive line shows either the
// scan caption or the drive name followed by a colon.
QStringList systemReport(const SystemFacts& f) {
  const QString indent = QStringLiteral("    ");
  QStringList lines;
  lines << QStringLiteral("Player Information")
        << indent + QStringLiteral("Player Version:  9.0  Orlith Edition")
        << (f.autoScanDrives
                ? indent + QStringLiteral("Current Drive:  Scan Automatically")
                : indent + QStringLiteral("Current Drive:    ") + f.drive + QLatin1Char(':'))
        << QString() << QStringLiteral("Hardware Information")
        << indent + QStringLiteral("CPU: ") + f.cpu.name
        << indent + QStringLiteral("Running Frequency: ") + QString::number(f.cpu.mhz) +
               QStringLiteral(" MHz")
        << indent + QStringLiteral("L1CodeCache: ") + QString::number(f.caches.l1CodeKb) +
               QStringLiteral(" KB  L1DataCache: ") + QString::number(f.caches.l1DataKb) +
               QStringLiteral(" KB")
        << indent + QStringLiteral("L2Cache: ") + QString::number(f.caches.l2Kb) +
               QStringLiteral(" KB")
        << indent + QStringLiteral("Intel MMX Technology:    ") + yesNo(f.cpu.mmx)
        << indent + QStringLiteral("3D Now! Technology:    ") + yesNo(f.cpu.threeDNow)
        << indent + QStringLiteral("Enhanced MMX Extensions:    ") + yesNo(f.cpu.mmxExtensions)
        << indent + QStringLiteral("Enhanced 3D Now! Extensions:    ") +
               yesNo(f.cpu.threeDNowExtensions)
        << indent + QStringLiteral("Streaming SIMD Extensions:    ") + sseName(f.cpu.sse)
        << QString()
        << indent + QStringLiteral("Total Physical Memory:    ") +
               QString::number(f.memory.totalMb) + QStringLiteral(" MB")
        << indent + QStringLiteral("Free Physical Memory:    ") + QString::number(f.memory.freeMb) +
               QStringLiteral(" MB")
        << QString() << QStringLiteral("Playback Information")
        << indent + QStringLiteral("GStreamer Version:  ") + f.gstreamerVersion
        << indent + QStringLiteral("Decoders in Use:  ") +
               (f.decoders.isEmpty() ? QStringLiteral("None")
                                     : f.decoders.join(QStringLiteral(", ")))
        << indent + QStringLiteral("Sound Output:  ") + f.soundOutput
        << indent + QStringLiteral("Video Output:  ") + f.videoOutput;
  return lines;
}

void readMachineFacts(SystemFacts& facts) {
  facts.cpu = parseCpuInfo(readSmallFile(QStringLiteral("/proc/cpuinfo")));
  QList<CacheIndex> indexes;
  const QDir caches(QStringLiteral("/sys/devices/system/cpu/cpu0/cache"));
  // Each index* folder yields one CacheIndex. A missing cache folder yields none, and every cache
  // size stays 0.
  for (const QString& index : caches.entryList({QStringLiteral("index*")}, QDir::Dirs)) {
    const QString folder = caches.filePath(index) + QLatin1Char('/');
    indexes.append({readSmallFile(folder + QStringLiteral("level")),
                    readSmallFile(folder + QStringLiteral("type")),
                    readSmallFile(folder + QStringLiteral("size"))});
  }
  facts.caches = parseCaches(indexes);
  facts.memory = parseMemInfo(readSmallFile(QStringLiteral("/proc/meminfo")));
}

}  // namespace kv::options
