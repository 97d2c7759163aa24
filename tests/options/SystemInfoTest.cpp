// The system page's facts from the text of /proc and /sys files, and its lines.
#include "options/SystemInfo.h"

#include <gtest/gtest.h>

namespace kv::options {
namespace {

// Two processors of an x86 machine, as /proc/cpuinfo lists them.
constexpr char16_t kCpuInfo[] =
    u"processor\t: 0\n"
    u"vendor_id\t: AuthenticAMD\n"
    u"model name\t: AMD Athlon(tm) 64 X2 Dual Core Processor 4200+\n"
    u"cpu MHz\t\t: 2199.6\n"
    u"flags\t\t: fpu tsc mmx fxsr sse sse2 ht syscall mmxext 3dnowext 3dnow pni lahf_lm\n"
    u"\n"
    u"processor\t: 1\n"
    u"model name\t: Another\n"
    u"cpu MHz\t\t: 1000.000\n"
    u"flags\t\t: fpu\n";

TEST(SystemInfo, ProcessorOfTheFirstBlock) {
  const CpuFacts cpu = parseCpuInfo(kCpuInfo);
  EXPECT_EQ(cpu.name, QStringLiteral("AMD Athlon(tm) 64 X2 Dual Core Processor 4200+"));
  EXPECT_EQ(cpu.mhz, 2200);
  EXPECT_TRUE(cpu.mmx && cpu.threeDNow && cpu.mmxExtensions && cpu.threeDNowExtensions);
  EXPECT_EQ(cpu.sse, SseLevel::Sse3);
}

TEST(SystemInfo, SseLevelsAndMachinesWithoutTheFields) {
  const struct {
    const char16_t* flags;
    SseLevel level;
  } cases[] = {{u"fpu mmx sse", SseLevel::Sse1},
               {u"sse sse2", SseLevel::Sse2},
               {u"pni", SseLevel::Sse3},
               {u"fpu mmx", SseLevel::None},
               {u"sse4_1 ssse3", SseLevel::None}};
  for (const auto& c : cases) {
    const QString text = QStringLiteral("flags\t: ") + QString::fromUtf16(c.flags) + u'\n';
    EXPECT_EQ(parseCpuInfo(text).sse, c.level) << QString::fromUtf16(c.flags).toStdString();
  }
  // An ARM board: no model name, no MHz, no flags.
  const CpuFacts arm = parseCpuInfo(u"processor\t: 0\nBogoMIPS\t: 38.40\n\nHardware\t: BCM2835\n");
  EXPECT_TRUE(arm.name.isEmpty());
  EXPECT_EQ(arm.mhz, 0);
  EXPECT_EQ(arm.sse, SseLevel::None);
  EXPECT_EQ(parseCpuInfo(u"Hardware\t: BCM2835\n").name, QStringLiteral("BCM2835"));
  EXPECT_EQ(parseCpuInfo(u"").name, QString());
}

TEST(SystemInfo, CachesByLevelAndType) {
  const CacheFacts caches = parseCaches({{"1\n", "Data\n", "32K\n"},
                                         {"1\n", "Instruction\n", "64K\n"},
                                         {"2\n", "Unified\n", "1024K\n"},
                                         {"3\n", "Unified\n", "8M\n"}});
  EXPECT_EQ(caches.l1DataKb, 32);
  EXPECT_EQ(caches.l1CodeKb, 64);
  EXPECT_EQ(caches.l2Kb, 1024);
  EXPECT_EQ(cacheSizeKb(u"8M"), 8192);
  EXPECT_EQ(cacheSizeKb(u"512"), 0);
  EXPECT_EQ(cacheSizeKb(u"xK"), 0);
  EXPECT_EQ(cacheSizeKb(u""), 0);
  EXPECT_EQ(parseCaches({}).l2Kb, 0);
}

TEST(SystemInfo, MemoryInRoundedMegabytes) {
  const MemoryFacts memory = parseMemInfo(
      u"MemTotal:       16318532 kB\nMemFree:          402344 kB\nMemAvailable:    9437696 kB\n");
  EXPECT_EQ(memory.totalMb, 15936);  // 15936.07
  EXPECT_EQ(memory.freeMb, 9217);    // 9216.5 rounds up
  // Older kernels have no MemAvailable.
  EXPECT_EQ(parseMemInfo(u"MemTotal: 2048 kB\nMemFree: 1535 kB\n").freeMb, 1);
  EXPECT_EQ(parseMemInfo(u"garbage").totalMb, 0);
}

TEST(SystemInfo, ReportLines) {
  SystemFacts facts;
  facts.cpu = parseCpuInfo(kCpuInfo);
  facts.caches = {64, 32, 512};
  facts.memory = {1024, 300};
  facts.gstreamerVersion = QStringLiteral("1.22.0");
  facts.soundOutput = QStringLiteral("PulseAudio Audio Sink");
  facts.videoOutput = QStringLiteral("the player's video window (Qt, xcb)");
  QStringList lines = systemReport(facts);
  ASSERT_EQ(lines.size(), 23);
  EXPECT_EQ(lines[0], QStringLiteral("Player Information"));
  EXPECT_EQ(lines[1], QStringLiteral("    Player Version:  9.0  Orlith Edition"));
  EXPECT_EQ(lines[2], QStringLiteral("    Current Drive:  Scan Automatically"));
  EXPECT_EQ(lines[3], QString());
  EXPECT_EQ(lines[6], QStringLiteral("    Running Frequency: 2200 MHz"));
  EXPECT_EQ(lines[7], QStringLiteral("    L1CodeCache: 64 KB  L1DataCache: 32 KB"));
  EXPECT_EQ(lines[8], QStringLiteral("    L2Cache: 512 KB"));
  EXPECT_EQ(lines[9], QStringLiteral("    Intel MMX Technology:    Yes"));
  EXPECT_EQ(lines[13], QStringLiteral("    Streaming SIMD Extensions:    SSE3"));
  EXPECT_EQ(lines[15], QStringLiteral("    Total Physical Memory:    1024 MB"));
  EXPECT_EQ(lines[16], QStringLiteral("    Free Physical Memory:    300 MB"));
  EXPECT_EQ(lines[20], QStringLiteral("    Decoders in Use:  None"));
  facts.autoScanDrives = false;
  facts.drive = QStringLiteral("sr0");
  facts.cpu = parseCpuInfo(u"model name\t: Old\nflags\t: fpu\n");
  facts.decoders = {QStringLiteral("libav H.264 / AVC decoder"), QStringLiteral("AAC decoder")};
  lines = systemReport(facts);
  EXPECT_EQ(lines[2], QStringLiteral("    Current Drive:    sr0:"));
  EXPECT_EQ(lines[10], QStringLiteral("    3D Now! Technology:    No"));
  EXPECT_EQ(lines[13], QStringLiteral("    Streaming SIMD Extensions:    NoSSE"));
  EXPECT_EQ(lines[20],
            QStringLiteral("    Decoders in Use:  libav H.264 / AVC decoder, AAC decoder"));
}

TEST(SystemInfo, ThisMachineReads) {
  SystemFacts facts;
  readMachineFacts(facts);
  EXPECT_GT(facts.memory.totalMb, 0);
  EXPECT_GE(facts.memory.totalMb, facts.memory.freeMb);
}

}  // namespace
}  // namespace kv::options
