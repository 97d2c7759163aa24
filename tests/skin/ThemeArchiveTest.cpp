/*
 * Tests the skin package format through writeTheme, buildTheme, readThemeTitle and the unpack
 * functions, with temporary folders as destinations. Good packages are written by the library
 * itself. Damaged and hostile ones are put together byte by byte with Raw. The cases cover round
 * trips of content and times, error codes together with the rule that a failed unpack leaves no
 * partial file, stored names that try to leave the destination, links already in it, and limits
 * per chunk, per package and per decoded picture.
 */
#include "skin/ThemeArchive.h"
#include "support/PeakMemory.h"
#include "support/PlainPng.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zlib.h>

using namespace kv::skin;

namespace {

// Hand-built package bytes, for the damaged and hostile cases the writer never produces.
struct Raw {
  // The fields are 32-bit little-endian values: title length and title, then two zero fields, then
  // entries of name length, name and a fixed 32-bit value, each followed by one block.
  QByteArray bytes;
  Raw& i32(qint32 v) {
    // Lowest byte first, whatever byte order the host uses.
    for (int i = 0; i < 4; ++i) bytes.append(char((quint32(v) >> (8 * i)) & 0xff));
    return *this;
  }
  Raw& raw(const QByteArray& b) {
    bytes += b;
    return *this;
  }
  Raw& header(const QByteArray& title = kThemeTitle) {
    return i32(title.size()).raw(title).i32(0).i32(0);
  }
  Raw& entry(const QByteArray& name) { return i32(name.size()).raw(name).i32(0x5a8c6000); }
  // A positive length announces zlib data. compress2 at level 6 writes it, and packed is cut down
  // to the bytes actually used.
  Raw& zchunk(const QByteArray& plain) {
    uLongf size = compressBound(plain.size());
    QByteArray packed(size, Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(plain.constData()), plain.size(), 6);
    packed.resize(size);
    return i32(packed.size()).raw(packed);
  }
  // A negative length announces that many bytes kept as they are.
  Raw& stored(const QByteArray& plain) { return i32(-plain.size()).raw(plain); }
  // A block is the EC2 marker with its zero byte, then one stored chunk, then a zero length that
  // ends the chunks.
  Raw& block(const QByteArray& plain) { return raw(QByteArray("EC2\0", 4)).stored(plain).i32(0); }
};

// Random content, which does not compress.
QByteArray randomBytes(int n) {
  QByteArray b(n, Qt::Uninitialized);
  for (char& c : b) c = char(QRandomGenerator::global()->bounded(256));
  return b;
}

QStringList filesIn(const QString& folder) {
  // Hidden and system entries are included and the list is sorted, so any stray file left behind
  // breaks a comparison.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

TEST(ThemeArchive, RoundTripKeepsContentNamesAndDates) {
  const QString dest = kv::test::makeTempFolder(QStringLiteral("unpack"));
  const QDateTime when(QDate(2024, 3, 17), QTime(13, 45, 22));
  QByteArray text;
  for (int i = 0; i < 5000; ++i) text += "line " + QByteArray::number(i) + "\n";  // many chunks
  const std::vector<ThemeFile> files = {
      {"DisplayMain.fsk", text, when},
      {"C:\\skins\\work\\noise.bmp", randomBytes(40000), when},  // stored chunks, Windows path
      {"empty.ini", {}, when},
      {"deep/unix/path/preview.gif", randomBytes(100), {}},
  };
  // The package sits next to the destination, not inside it, so filesIn(dest) lists only unpacked
  // files.
  const QString package = dest + QStringLiteral("/../round.Theme");
  ASSERT_TRUE(writeTheme(package, kThemeTitle, files));
  const kv::Result<QByteArray> title = readThemeTitle(package);
  ASSERT_TRUE(title) << qPrintable(title.error());
  EXPECT_EQ(*title, QByteArray(kThemeTitle));

  const UnpackResult r = unpackTheme(package, dest);
  ASSERT_TRUE(r.ok()) << r.error.toStdString() << " " << r.detail.toStdString();
  // written follows package order and holds base names only: the Windows and Unix paths lose their
  // folders.
  EXPECT_EQ(r.written, (QStringList{"DisplayMain.fsk", "noise.bmp", "empty.ini", "preview.gif"}));
  EXPECT_EQ(filesIn(dest),
            (QStringList{"DisplayMain.fsk", "empty.ini", "noise.bmp", "preview.gif"}));
  EXPECT_EQ(kv::test::readFile(dest + "/DisplayMain.fsk"), text);
  EXPECT_EQ(kv::test::readFile(dest + "/noise.bmp"), files[1].data);
  EXPECT_EQ(QFileInfo(dest + "/empty.ini").size(), 0);
  EXPECT_EQ(QFileInfo(dest + "/DisplayMain.fsk").lastModified(), when);
  // A file stored without a time gets one fixed default time.
  EXPECT_EQ(QFileInfo(dest + "/preview.gif").lastModified(),
            QDateTime(QDate(1980, 1, 1), QTime(0, 0)));

  // Unpacking again overwrites in place.
  kv::test::writeFile(dest + "/DisplayMain.fsk", "changed");
  ASSERT_TRUE(unpackTheme(package, dest).ok());
  EXPECT_EQ(kv::test::readFile(dest + "/DisplayMain.fsk"), text);
}

TEST(ThemeArchive, DosDateTimeRoundTripsAtTwoSeconds) {
  // DOS times count seconds in steps of two, so 59 comes back as 58.
  const QDateTime t(QDate(2099, 12, 31), QTime(23, 59, 59));
  EXPECT_EQ(fromDosDateTime(toDosDateTime(t)), QDateTime(QDate(2099, 12, 31), QTime(23, 59, 58)));
  EXPECT_FALSE(fromDosDateTime(0).isValid());  // month 0 is no date
}

TEST(ThemeArchive, DamagedPackagesReportTheirError) {
  const QByteArray good = buildTheme(kThemeTitle, {{"a.txt", QByteArray(30000, 'x'), {}}});
  // A zlib chunk of six bytes that cannot inflate, followed by the zero that ends the chunks and
  // the zero that ends the package.
  QByteArray badZlib = Raw()
                           .header()
                           .entry("a.txt")
                           .raw(QByteArray("EC2\0", 4))
                           .i32(6)
                           .raw("\x78\x9c\x01\x02\x03\x04")
                           .i32(0)
                           .i32(0)
                           .bytes;
  // A stored length of -20000 asks for 20000 bytes, more than the 16384 allowed, and is refused
  // before any data is read. NEXT:DISK2 as an entry name is refused with Cannot read.
  const struct {
    const char* what;
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {"empty file", {}, kErrCannotRead},
      {"negative title length", Raw().i32(-5).bytes, kErrInvalidType},
      {"title longer than the file", Raw().i32(900).raw("abc").bytes, kErrInvalidType},
      {"truncated in the data", good.left(good.size() - 20), kErrCannotRead},
      {"name cut short", Raw().header().i32(10).raw("abc").bytes, kErrCannotRead},
      {"block without EC2", Raw().header().entry("a.txt").raw("ZIP\0").i32(0).i32(0).bytes,
       kErrInvalidType},
      {"damaged zlib chunk", badZlib, kErrCompression},
      {"chunk length above the limit",
       Raw().header().entry("a.txt").raw(QByteArray("EC2\0", 4)).i32(-20000).bytes,
       kErrCompression},
      {"continuation volume", Raw().header().entry("NEXT:DISK2").block("x").i32(0).bytes,
       kErrCannotRead},
  };
  // Each case unpacks into a fresh folder, which must stay empty whatever error is returned.
  for (const auto& c : cases) {
    const QString dest = kv::test::makeTempFolder(QStringLiteral("damaged"));
    const UnpackResult r = unpackThemeBytes(c.bytes, dest);
    EXPECT_EQ(r.error, QLatin1String(c.error)) << c.what;
    EXPECT_EQ(filesIn(dest), QStringList()) << c.what << ": no partial file may stay";
  }
}

TEST(ThemeArchive, UnsafeNamesAreRefusedAndNothingLeavesTheFolder) {
  const QString root = kv::test::makeTempFolder(QStringLiteral("unsafe"));
  // The destination is a subfolder, so anything that escaped it would show up as a file in root.
  const QString dest = root + "/work";
  QDir().mkpath(dest);
  const struct {
    QByteArray stored;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"../../escape.txt", "escape.txt"},
      {"..\\..\\win.txt", "win.txt"},
      {"/etc/absolute.txt", "absolute.txt"},
      {".", nullptr},
      {"..", nullptr},
      {"dir/..", nullptr},
      {"trailing/", nullptr},
      {"trailing\\", nullptr},
      {QByteArray("nul\0inside", 10), nullptr},
  };
  Raw raw;
  raw.header();
  // Each case becomes an entry whose one-block body names its stored name.
  for (const auto& c : cases) raw.entry(c.stored).block("data of " + c.stored);
  raw.i32(-7);  // a negative name length is skipped
  raw.entry("last.txt").block("last");
  raw.i32(0);

  const UnpackResult r = unpackThemeBytes(raw.bytes, dest);
  ASSERT_TRUE(r.ok()) << r.detail.toStdString();
  QStringList expected;
  for (const auto& c : cases) {
    // safeEntryName is also checked alone. Leading path parts are stripped down to the last name;
    // names with nothing usable at the end, or with a zero byte inside, are refused.
    EXPECT_EQ(safeEntryName(c.stored).has_value(), c.expected != nullptr) << c.stored.constData();
    if (c.expected) expected << c.expected;
  }
  expected << "last.txt";
  EXPECT_EQ(r.written, expected);
  // Six cases are refused: ., .., dir/.., both trailing separators and the embedded zero. The
  // skipped negative length does not count.
  EXPECT_EQ(r.refused.size(), 6);
  EXPECT_FALSE(safeEntryName("").has_value());  // (a zero length ends the package)
  EXPECT_EQ(kv::test::readFile(dest + "/escape.txt"), "data of ../../escape.txt");
  // root holds only the work folder, which filesIn does not list.
  EXPECT_EQ(filesIn(root), QStringList());  // nothing beside the working folder
}

TEST(ThemeArchive, LinkInTheFolderIsReplacedNotFollowed) {
  const QString root = kv::test::makeTempFolder(QStringLiteral("link"));
  const QString dest = root + "/work";
  QDir().mkpath(dest);
  kv::test::writeFile(root + "/victim.txt", "keep me");
  // QFile::link makes a symbolic link where the package will write a file of the same name.
  ASSERT_TRUE(QFile::link(root + "/victim.txt", dest + "/SkinInf.ini"));
  const QByteArray package = buildTheme(kThemeTitle, {{"SkinInf.ini", "[Panel]\n", {}}});
  ASSERT_TRUE(unpackThemeBytes(package, dest).ok());
  // The unpacked file replaces the link instead of writing through it, so the target is unchanged.
  EXPECT_EQ(kv::test::readFile(root + "/victim.txt"), "keep me");
  EXPECT_FALSE(QFileInfo(dest + "/SkinInf.ini").isSymLink());
  EXPECT_EQ(kv::test::readFile(dest + "/SkinInf.ini"), "[Panel]\n");
}

TEST(ThemeArchive, OversizeIsRefused) {
  // A chunk that inflates past 16384 bytes (a zip bomb in miniature).
  const QByteArray bomb = Raw()
                              .header()
                              .entry("bomb.bmp")
                              .raw(QByteArray("EC2\0", 4))
                              .zchunk(QByteArray(20000, 0))
                              .i32(0)
                              .i32(0)
                              .bytes;
  const QString dest1 = kv::test::makeTempFolder(QStringLiteral("bomb"));
  // The whole package is refused, and no file is left.
  EXPECT_EQ(unpackThemeBytes(bomb, dest1).error, QLatin1String(kErrCompression));
  EXPECT_EQ(filesIn(dest1), QStringList());

  // A package whose files together pass the total limit.
  const QByteArray big = buildTheme(kThemeTitle, {{"one.bin", QByteArray(60000, 'a'), {}},
                                                  {"two.bin", QByteArray(60000, 'b'), {}}});
  const QString dest2 = kv::test::makeTempFolder(QStringLiteral("total"));
  // Two 60000-byte files come to 120000, over the 100000 limit. one.bin is completed and stays;
  // two.bin is refused with Cannot read and is not written.
  UnpackLimits limits;
  limits.maxTotalBytes = 100000;
  const UnpackResult r = unpackThemeBytes(big, dest2, limits);
  EXPECT_EQ(r.error, QLatin1String(kErrCannotRead));
  EXPECT_EQ(filesIn(dest2), QStringList{"one.bin"});
}

// Pictures are bounded by what they decode to, measured from their headers, all of a package
// together: small PNGs standing for 5700 x 5700 pixels each are refused before any of them is
// decoded (the old unpacking wrote them all and the windows decoded 130 MB a picture).
TEST(ThemeArchive, PicturesOverThePixelBudgetAreRefusedFromTheirHeaders) {
  // 5700 x 5700 is 32,490,000 pixels held in under 64 KiB of PNG.
  const QByteArray huge = kv::test::plainPng(5700, 5700);
  ASSERT_LT(huge.size(), 64 * 1024);
  // The budget is therefore 24,000,000 pixels, and a fifth 1 x 1 picture goes one pixel over it.
  const QByteArray quarter =
      kv::test::plainPng(4000, 1500);  // 6 million pixels: four fill the budget
  const QByteArray text = "[Window]\nSize=10 10\nPicture=a.png\n";
  const struct {
    const char* what;
    std::vector<ThemeFile> files;
    QStringList written;  // empty: refused at the last file
  } cases[] = {
      {"one huge picture", {{"DisplayMain.fsk", text, {}}, {"a.png", huge, {}}}, {}},
      {"pictures exactly at the budget",
       {{"a.png", quarter, {}},
        {"b.gif", quarter, {}},
        {"c.bmp", quarter, {}},
        {"d.png", quarter, {}},
        {"SkinInf.ini", text, {}}},
       {"a.png", "b.gif", "c.bmp", "d.png", "SkinInf.ini"}},
      {"one pixel more",
       {{"a.png", quarter, {}},
        {"b.png", quarter, {}},
        {"c.png", quarter, {}},
        {"d.png", quarter, {}},
        {"e.png", kv::test::plainPng(1, 1), {}}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString dest = kv::test::makeTempFolder(QStringLiteral("budget"));
    const QByteArray package = buildTheme(kThemeTitle, c.files);
    // The memory peak is reset before unpacking. Decoding 24 million pixels at four bytes a pixel
    // would need about 92 MiB, far more than the 32 allowed.
    ASSERT_TRUE(kv::test::markPeakMemory());
    const qint64 resident = kv::test::residentMiB("VmRSS");
    QElapsedTimer clock;
    clock.start();
    const UnpackResult r = unpackThemeBytes(package, dest);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_LT(kv::test::peakGrowthMiB(resident), 32) << "pictures were decoded";
    if (c.written.isEmpty()) {
      EXPECT_EQ(r.error, QLatin1String(kErrCannotRead));
      EXPECT_TRUE(r.detail.contains(QLatin1String("pixels"))) << r.detail.toStdString();
      // The picture that went over is not in the folder; what came before it is.
      EXPECT_EQ(QStringList(filesIn(dest)), r.written);
      // Every file except the last was written: the fsk before the huge picture, or the four
      // quarter pictures before the 1 x 1 one.
      EXPECT_EQ(r.written.size(), int(c.files.size()) - 1);
    } else {
      EXPECT_TRUE(r.ok()) << r.detail.toStdString();
      EXPECT_EQ(r.written, c.written);
    }
  }
}
