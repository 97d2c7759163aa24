// The staged desktop files: the desktop entry and the metainfo pass the freedesktop validators,
// the entry's MIME types cover every extension of the type list, the icons are there, and the
// MIME package is well formed.
#include "desktop/MimeTable.h"
#include "settings/LineList.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace kv::desktop {
namespace {

// Paths under the staged install's share folder, where each test reads the files it checks.
QString share(const QString& path) {
  return kv::test::stageDir() + QStringLiteral("/share/") + path;
}

// ran stays false when the program is not on the PATH or does not finish within a minute; exitCode
// and output are set only once it ran.
struct ToolRun {
  bool ran = false;
  int exitCode = -1;
  QString output;
};

ToolRun runTool(const QString& program, const QStringList& arguments) {
  ToolRun run;
  const QString found = QStandardPaths::findExecutable(program);
  if (found.isEmpty()) return run;
  QProcess process;
  // Merged channels put the validators' warnings and errors into one output for the failure
  // message.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(found, arguments);
  if (!process.waitForFinished(60000)) return run;
  run.ran = true;
  run.exitCode = process.exitCode();
  run.output = QString::fromUtf8(process.readAll());
  return run;
}

// Returns the types of the first MimeType= line, split on semicolons with empty pieces dropped, so
// a trailing semicolon adds nothing; an entry without that line gives an empty list.
QStringList desktopMimeTypes() {
  for (const QString& line :
       settings::loadLines(share(QStringLiteral("applications/korvanedvd.desktop"))))
    if (line.startsWith(QLatin1String("MimeType=")))
      return line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  return {};
}

TEST(DesktopFilesTest, TheDesktopEntryPassesDesktopFileValidate) {
  const ToolRun run = runTool(QStringLiteral("desktop-file-validate"),
                              {share(QStringLiteral("applications/korvanedvd.desktop"))});
  // A missing validator skips the test rather than failing it.
  if (!run.ran) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  // Any mention of error in the output fails the test, even with a zero exit code.
  EXPECT_FALSE(run.output.contains(QLatin1String("error"))) << run.output.toStdString();
}

TEST(DesktopFilesTest, TheMetainfoPassesAppstreamValidation) {
  const ToolRun run =
      runTool(QStringLiteral("appstreamcli"),
              {QStringLiteral("validate"), QStringLiteral("--no-net"),
               share(QStringLiteral("metainfo/io.github.korvanedvd.KorvaneDVD.metainfo.xml"))});
  if (!run.ran) GTEST_SKIP() << "appstreamcli is not installed (appstream)";
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

TEST(DesktopFilesTest, TheEntryNamesATypeForEveryExtensionOfTheTypeListAndTheDiscs) {
  const QStringList listed = desktopMimeTypes();
  ASSERT_FALSE(listed.isEmpty());
  const QSet<QString> entryTypes(listed.cbegin(), listed.cend());
  const QList<MimeTableEntry> table =
      loadMimeTable(share(QStringLiteral("korvanedvd/ExtensionMime.txt")));
  ASSERT_FALSE(table.isEmpty());
  const QStringList masks =
      settings::loadLines(share(QStringLiteral("korvanedvd/ListFileType.ini")));
  ASSERT_FALSE(masks.isEmpty());
  for (const QString& mask : masks) {
    // Blank lines of the type list are skipped; every other line is a mask that must map to at
    // least one type, and each of those types must be in the entry.
    if (mask.trimmed().isEmpty()) continue;
    SCOPED_TRACE(mask.toStdString());
    const QStringList types = mimeTypesOfMasks(table, {mask});
    ASSERT_FALSE(types.isEmpty()) << "no MIME type for this extension in ExtensionMime.txt";
    for (const QString& type : types) EXPECT_TRUE(entryTypes.contains(type)) << type.toStdString();
  }
  // Disc content types come from no extension of the type list, so they are checked on their own.
  for (const QString& type : dvdContentTypes() + QStringList{audioCdContentType()})
    EXPECT_TRUE(entryTypes.contains(type)) << type.toStdString();
  // The metainfo provides the same list.
  const QByteArray metainfo = kv::test::readFile(
      share(QStringLiteral("metainfo/io.github.korvanedvd.KorvaneDVD.metainfo.xml")));
  // Every type of the entry must appear as a mediatype element of the metainfo, matched as plain
  // text.
  for (const QString& type : listed)
    EXPECT_TRUE(metainfo.contains(("<mediatype>" + type + "</mediatype>").toUtf8()))
        << type.toStdString();
}

TEST(DesktopFilesTest, TheMimePackageIsWellFormedAndAddsTheGlobsTheTableAsksFor) {
  QFile file(share(QStringLiteral("mime/packages/korvanedvd.xml")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QSet<QString> globs;
  // Only glob elements are collected, by their pattern attribute; reading on to the end also lets
  // hasError report malformed XML anywhere in the file.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("glob"))
      globs.insert(xml.attributes().value(QLatin1String("pattern")).toString());
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // Each table line's addsGlob flag must match whether the package has a glob for its extension,
  // in both directions.
  for (const MimeTableEntry& entry :
       loadMimeTable(share(QStringLiteral("korvanedvd/ExtensionMime.txt"))))
    EXPECT_EQ(globs.contains(QStringLiteral("*.") + entry.extension), entry.addsGlob)
        << entry.extension.toStdString();
  EXPECT_FALSE(globs.contains(QStringLiteral("*.rpm")));  // RPM packages never open in the player
  EXPECT_FALSE(globs.contains(QStringLiteral("*.dat")));
}

TEST(DesktopFilesTest, TheIconIsThereInEveryHicolorSize) {
  // Each size is loaded from its own hicolor folder and must be square at exactly that size.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage icon(share(QStringLiteral("icons/hicolor/%1x%1/apps/korvanedvd.png").arg(size)));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);                  // a round disc on nothing
    EXPECT_GT(qAlpha(icon.pixel(size / 2, size / 4)), 200);  // the disc itself
  }
}

// The scalable icon is the same picture as the drawn one: rendered at 256 pixels, it matches
// the 256 PNG closely everywhere.
TEST(DesktopFilesTest, TheScalableIconShowsTheSameDesign) {
  QSvgRenderer svg(share(QStringLiteral("icons/hicolor/scalable/apps/korvanedvd.svg")));
  ASSERT_TRUE(svg.isValid());
  // The transparent fill keeps the rendered corners comparable to the PNG's transparent ones.
  QImage rendered(256, 256, QImage::Format_ARGB32);
  rendered.fill(Qt::transparent);
  QPainter painter(&rendered);
  svg.render(&painter);
  painter.end();
  const QImage drawn = QImage(share(QStringLiteral("icons/hicolor/256x256/apps/korvanedvd.png")))
                           .convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(drawn.size(), rendered.size());
  int far = 0;
  // Every fourth pixel both ways: 64 by 64, so 4096 samples.
  for (int y = 0; y < 256; y += 4)
    for (int x = 0; x < 256; x += 4) {
      const QRgb a = drawn.pixel(x, y), b = rendered.pixel(x, y);
      // A sample counts as far when its four channel differences add up past 60 out of a possible
      // 1020.
      if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
              std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b)) >
          60)
        ++far;
    }
  EXPECT_LT(far, 20) << "pixels that differ much, of 4096";
}

}  // namespace
}  // namespace kv::desktop
