// Reading /proc/self/mountinfo and udev's escaped labels.
#include "media/MountInfo.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kv::media {
namespace {

// Checks parseMountInfo on lines in mountinfo format, the lookup of a mount point by device major
// and minor numbers, and the octal and hex escape decoders used for mount paths and udev labels.
TEST(MountInfo, FindsTheWholeDiscMount) {
  const QByteArray text =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 11:0 /sub /mnt/bind ro - iso9660 /dev/sr0 ro\n"  // bind mount of a subfolder
      "41 22 11:0 / /media/user/MY\\040DISC ro,nosuid master:3 - iso9660 /dev/sr0 ro,uid=1000\n"
      "42 22 11:1 / /media/user/second ro - udf /dev/sr1 ro\n"
      "garbage line\n"
      "43 22 x:y / /bad ro - udf /dev/sr9 ro\n"
      "44 22 11:2 / /no/separator ro ext4 /dev/sr2\n"
      "\n";
  const QList<MountEntry> entries = parseMountInfo(text);
  // Four of the eight lines survive: each kept line has numeric major:minor and the " - "
  // separator. The garbage line, "x:y", the line without a separator and the blank line are
  // dropped, so entries[2] is mount 41.
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[2].fsType, QStringLiteral("iso9660"));
  EXPECT_EQ(entries[2].source, QStringLiteral("/dev/sr0"));

  // Device 11:0 has a bind mount of "/sub" and a whole-disc mount; only the one rooted at "/" is
  // returned, with "\040" decoded. 11:2 had no valid line, so it yields "".
  const struct {
    unsigned major, minor;
    const char* mountPoint;
  } cases[] = {
      {11, 0, "/media/user/MY DISC"},
      {11, 1, "/media/user/second"},
      {11, 2, ""},
      {8, 1, "/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mountPointOf(entries, c.major, c.minor), QString::fromUtf8(c.mountPoint)) << c.minor;
}

// Reads the live file of this process, which always includes the root mount "/".
TEST(MountInfo, RootFileSystemOfThisMachine) {
  QFile f(QStringLiteral("/proc/self/mountinfo"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<MountEntry> entries = parseMountInfo(f.readAll());
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                          [](const MountEntry& e) { return e.mountPoint == QLatin1String("/"); }));
}

TEST(Escapes, OctalAndHex) {
  const struct {
    const char* in;
    const char* octal;
    const char* hex;
  } cases[] = {
      {"MY\\040DISC", "MY DISC", "MY\\040DISC"},
      {"MY\\x20DISC", "MY\\x20DISC", "MY DISC"},
      {"tab\\011end", "tab\tend", "tab\\011end"},
      {"\\xe5\\x85\\x89", "\\xe5\\x85\\x89", "\u5149"},  // UTF-8 bytes of a label
      {"cut\\04", "cut\\04", "cut\\04"},                 // incomplete escapes stay as they are
      {"cut\\x2", "cut\\x2", "cut\\x2"},
      {"\\", "\\", "\\"},
      {"", "", ""},
  };
  // Each decoder handles only its own form and leaves the other, incomplete escapes and a lone
  // backslash as they are; decoded hex bytes are read as UTF-8, so three bytes become one
  // character.
  for (const auto& c : cases) {
    EXPECT_EQ(decodeOctalEscapes(c.in), QString::fromUtf8(c.octal)) << c.in;
    EXPECT_EQ(decodeHexEscapes(c.in), QString::fromUtf8(c.hex)) << c.in;
  }
}

}  // namespace
}  // namespace kv::media
