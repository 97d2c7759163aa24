#pragma once
// The options dialog's system-information page: what Linux tells about the processor, its
// caches and the memory (parsed from the text of /proc and /sys files), what the player plays
// through, and the report's lines.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kv::options {

enum class SseLevel { None, Sse1, Sse2, Sse3 };

struct CpuFacts {
  QString name;
  int mhz = 0;  // rounded
  bool mmx = false;
  bool threeDNow = false;
  bool mmxExtensions = false;
  bool threeDNowExtensions = false;
  SseLevel sse = SseLevel::None;
};
// The first processor of /proc/cpuinfo: "model name" (or "Processor" / "Hardware" where there
// is none), "cpu MHz", and "flags" (mmx, 3dnow, mmxext, 3dnowext, sse, sse2, pni for SSE3).
CpuFacts parseCpuInfo(QStringView text);

// One cache of /sys/devices/system/cpu/cpu0/cache/index*/: its "level", "type" and "size" files.
struct CacheIndex {
  QString level;
  QString type;  // "Data", "Instruction", "Unified"
  QString size;  // "32K", "8M"
};
struct CacheFacts {
  int l1CodeKb = 0;
  int l1DataKb = 0;
  int l2Kb = 0;
};
CacheFacts parseCaches(const QList<CacheIndex>& indexes);
// "32K" -> 32, "8M" -> 8192, "512" (bytes) -> 0; 0 when unreadable.
int cacheSizeKb(QStringView size);

struct MemoryFacts {
  long long totalMb = 0;
  long long freeMb = 0;
};
// /proc/meminfo: "MemTotal" and "MemAvailable" ("MemFree" on kernels without it), in MB rounded
// to the nearest.
MemoryFacts parseMemInfo(QStringView text);

struct SystemFacts {
  bool autoScanDrives = true;
  QString drive;
  CpuFacts cpu;
  CacheFacts caches;
  MemoryFacts memory;
  QString gstreamerVersion;
  QStringList decoders;  // the decoders of the graph that plays; empty when nothing plays
  QString soundOutput;
  QString videoOutput;
};

// The page's lines, as the page shows them.
QStringList systemReport(const SystemFacts& facts);

// Reads the processor, cache and memory facts of this machine (the files above).
void readMachineFacts(SystemFacts& facts);

}  // namespace kv::options
