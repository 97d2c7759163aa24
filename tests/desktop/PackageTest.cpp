// The Debian package of this build: cpack on the existing build tree (nothing is rebuilt),
// the package unpacked with dpkg-deb into a scratch root, its files compared with the staged
// program folder, and the unpacked program, finding its data from its own location, playing
// the demo clip headless to its end.
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

// Outcome of one external command: finished is true only for a normal exit within the timeout;
// exitCode stays -1 when the process never started or was killed; output holds stdout and stderr
// interleaved.
struct ToolRun {
  bool finished = false;
  int exitCode = -1;
  QByteArray output;
};

// Waits up to 10 s for the start, then timeoutMs for the end. On a timeout it kills the process,
// waits 2 s more, keeps whatever output arrived and returns finished false. If the process never
// starts, the result is the default one with empty output. An empty workingFolder keeps the
// current folder.
ToolRun run(const QString& program, const QStringList& arguments, int timeoutMs,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
            const QString& workingFolder = {}) {
  ToolRun result;
  QProcess process;
  // Merging the channels lets a single readAll return both streams in order, for the failure
  // messages below.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setProcessEnvironment(env);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) return result;
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(2000);
    result.output = process.readAll();
    return result;
  }
  // A crash gives finished false even though exitCode is read.
  result.finished = process.exitStatus() == QProcess::NormalExit;
  result.exitCode = process.exitCode();
  result.output = process.readAll();
  return result;
}

// Every file under `folder`, as paths relative to it.
QStringList filesUnder(const QString& folder) {
  QStringList files;
  // Only files are listed, hidden ones included, so empty folders never appear; sorting keeps the
  // order and the messages stable.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

// The package is built and unpacked once for the whole suite; each step that fails leaves its
// pointer and every later one null, and SetUp turns that into a skip or a failed assertion.
class PackageTest : public ::testing::Test {
 protected:
  // Without dpkg-deb nothing is built, matching the skip in SetUp.
  static void SetUpTestSuite() {
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty()) return;
    scratch_ = new QString(kv::test::makeTempFolder(QStringLiteral("package")));
    const QString out = *scratch_ + QStringLiteral("/out");
    // cpack runs in the build folder with its CPackConfig.cmake and writes to scratch/out, with up
    // to 400 s allowed.
    const ToolRun packed =
        run(QStringLiteral(KV_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out,
             QStringLiteral("--config"), QStringLiteral(KV_BUILD_DIR "/CPackConfig.cmake")},
            400000, QProcessEnvironment::systemEnvironment(), QStringLiteral(KV_BUILD_DIR));
    // Kept even when cpack succeeds, so that SetUp can print it when no package turns up.
    cpackOutput_ = new QByteArray(packed.output);
    if (!packed.finished || packed.exitCode != 0) return;
    const QStringList debs = QDir(out).entryList({QStringLiteral("korvanedvd_*.deb")}, QDir::Files);
    // Zero matches or several leave deb_ null.
    if (debs.size() != 1) return;
    deb_ = new QString(out + QLatin1Char('/') + debs.first());
    root_ = new QString(*scratch_ + QStringLiteral("/root"));
    const ToolRun unpacked =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), *deb_, *root_}, 120000);
    // root_ goes back to null so that SetUp reports the unpacking, while deb_ stays set.
    if (!unpacked.finished || unpacked.exitCode != 0) {
      delete root_;
      root_ = nullptr;
    }
  }

  // The assertions stop the test before its body dereferences a null deb_ or root_.
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
      GTEST_SKIP() << "dpkg-deb is not installed";
    ASSERT_TRUE(deb_) << "cpack made no package:\n"
                      << (cpackOutput_ ? cpackOutput_->constData() : "");
    ASSERT_TRUE(root_) << "dpkg-deb -x failed";
  }

  // A path under the unpacked usr folder: "share/x" becomes <scratch>/root/usr/share/x. SetUp
  // guarantees that root_ is set.
  static QString usr(const QString& path) { return *root_ + QStringLiteral("/usr/") + path; }

  static inline QString* scratch_ = nullptr;
  static inline QString* deb_ = nullptr;
  static inline QString* root_ = nullptr;
  static inline QByteArray* cpackOutput_ = nullptr;
};

// dpkg-deb -f prints only the named control fields; the checks are substring matches, so any
// version that begins with KV_PACKAGE_VERSION also passes.
TEST_F(PackageTest, ThePackageIsKorvanedvdWithItsDependencies) {
  const ToolRun fields = run(QStringLiteral("dpkg-deb"),
                             {QStringLiteral("-f"), *deb_, QStringLiteral("Package"),
                              QStringLiteral("Version"), QStringLiteral("Depends")},
                             30000);
  // A timeout leaves exitCode at -1, which fails here.
  ASSERT_EQ(fields.exitCode, 0);
  const QString text = QString::fromUtf8(fields.output);
  EXPECT_TRUE(text.contains(QLatin1String("Package: korvanedvd"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("Version: " KV_PACKAGE_VERSION))) << text.toStdString();
  // From dpkg-shlibdeps (the libraries the program links) and listed (the GStreamer plugins).
  for (const char* dependency :
       {"libqt6widgets6", "libgstreamer1.0-0", "gstreamer1.0-plugins-good", "gstreamer1.0-libav"})
    EXPECT_TRUE(text.contains(QLatin1String(dependency))) << dependency << "\n"
                                                          << text.toStdString();
}

TEST_F(PackageTest, ItHoldsTheProgramItsPluginsItsDataAndTheDesktopFiles) {
  const QFileInfo program(usr(QStringLiteral("bin/korvanedvd")));
  EXPECT_TRUE(program.isFile() && program.isExecutable());
  // Everything the staged program folder has, the package has in the same place.
  const QString stage = kv::test::stageDir();
  const QStringList staged = filesUnder(stage);
  ASSERT_FALSE(staged.isEmpty());
  int plugins = 0;
  for (const QString& file : staged) {
    EXPECT_TRUE(QFileInfo::exists(usr(file))) << "missing from the package: " << file.toStdString();
    if (file.contains(QLatin1String("/korvanedvd/KVCodecs/")) &&
        file.endsWith(QLatin1String(".so")))
      ++plugins;
  }
  EXPECT_GE(plugins, 2) << "our GStreamer plugins";
  for (const char* file :
       {"share/korvanedvd/ListFileType.ini", "share/korvanedvd/demo/KorvaneDemo.mp4",
        "share/applications/korvanedvd.desktop", "share/icons/hicolor/16x16/apps/korvanedvd.png",
        "share/icons/hicolor/48x48/apps/korvanedvd.png",
        "share/icons/hicolor/256x256/apps/korvanedvd.png",
        "share/icons/hicolor/scalable/apps/korvanedvd.svg",
        "share/metainfo/io.github.korvanedvd.KorvaneDVD.metainfo.xml",
        "share/mime/packages/korvanedvd.xml"})
    EXPECT_TRUE(QFileInfo::exists(usr(QString::fromLatin1(file)))) << file;
  // Nothing of the build or the tests comes along.
  for (const QString& file : filesUnder(*root_ + QStringLiteral("/usr")))
    EXPECT_FALSE(file.contains(QLatin1String("test")) || file.endsWith(QLatin1String(".a")))
        << file.toStdString();
}

TEST_F(PackageTest, TheUnpackedProgramPlaysTheDemoFromItsOwnLocation) {
  const QString report = *scratch_ + QStringLiteral("/r.json");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Without this variable the program has to find its data relative to its own binary inside the
  // unpacked tree.
  env.remove(QStringLiteral("KORVANEDVD_ROOT"));  // it finds its data from where it lies
  // The offscreen Qt platform lets the program run with no display.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("KORVANEDVD_AUDIO_SINK"), QStringLiteral("fakesink"));
  env.insert(QStringLiteral("KORVANEDVD_SINK_SYNC"), QStringLiteral("0"));
  env.insert(QStringLiteral("KORVANEDVD_NO_MESSAGE_BOXES"), QStringLiteral("1"));
  // Its own plugin registry: the shared test cache knows the build tree's codec folder.
  env.insert(QStringLiteral("GST_REGISTRY"), *scratch_ + QStringLiteral("/gst-registry.bin"));
  // The clip played is the copy inside the unpacked package, not the one in the source tree.
  const ToolRun played =
      run(usr(QStringLiteral("bin/korvanedvd")),
          {QStringLiteral("--play-and-exit"), QStringLiteral("--report=") + report,
           usr(QStringLiteral("share/korvanedvd/demo/KorvaneDemo.mp4"))},
          90000, env);
  // A timeout or a crash gives finished false; the program's output is shown.
  ASSERT_TRUE(played.finished) << played.output.constData();
  EXPECT_EQ(played.exitCode, 0) << played.output.constData();
  // A missing or unparsable report gives an empty object, so reached_end reads false and the test
  // fails there.
  const QJsonObject r = QJsonDocument::fromJson(kv::test::readFile(report)).object();
  EXPECT_TRUE(r[QStringLiteral("reached_end")].toBool()) << kv::test::readFile(report).constData();
  // A missing error key also reads as an empty string.
  EXPECT_EQ(r[QStringLiteral("error")].toString(), QString());
}

}  // namespace
