// Skins the player must refuse, in the program's windows (offscreen): a working folder whose
// place is taken, and a package whose pictures decode to more than a skin may take. Either way
// the windows keep a frame of the desktop's with the main menu, say why, and read nothing from
// anywhere but the working folder.
#include "WindowFixture.h"
#include "support/PeakMemory.h"
#include "support/PlainPng.h"
#include "support/TestEnv.h"

#include "app/window/ControlPanel.h"
#include "app/window/MainWindow.h"
#include "core/PlayerCore.h"
#include "media/widgets/DialogHost.h"
#include "media/widgets/FileDialog.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "skin/SkinCatalog.h"
#include "skin/ThemeArchive.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace kv::app {
namespace {

namespace keys = kv::settings::keys;
using test::waitFor;

// The shipped default skin unpacked into a folder of its own: a complete, valid skin.
QString unpackedDefaultSkin(const QString& hint) {
  const QString folder = kv::test::makeTempFolder(hint);
  const QStringList skinFolders = skin::skinFolders();
  const QString package = skin::packagePathFor(QString::fromUtf8(skin::kDefaultSkinName),
                                               skin::scanSkinPackages(skinFolders), skinFolders);
  return skin::unpackTheme(package, folder).ok() ? folder : QString();
}

class RefusedSkins : public test::WindowsFixture {
 protected:
  void TearDown() override {
    WindowsFixture::TearDown();
    QDir::setCurrent(savedCurrent_);
    settings::write(keys::appearance::SkinName, savedSkinName_);
  }
  bool framedWithMessage(const char* why) {
    if (!waitFor([this] { return !form1->shownMessages().isEmpty(); }, 3000)) return false;
    const QString message = form1->shownMessages().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The skin could not be loaded")) &&
                message.contains(QLatin1String(why)))
        << message.toStdString();
    EXPECT_FALSE(form1->surface().isLoaded());
    EXPECT_FALSE(form2->surface().isLoaded());
    return !form1->windowFlags().testFlag(Qt::FramelessWindowHint);
  }
  const QString savedCurrent_ = QDir::currentPath();
  const QString savedSkinName_ = settings::read(keys::appearance::SkinName);
};

// Someone took the working folder's path with a link (to a folder of theirs holding a skin),
// and the current folder holds a complete skin too: the player shows no skin at all rather than
// one from either place.
TEST_F(RefusedSkins, ALinkAtTheWorkFolderGivesNoSkinAndNothingFromTheCurrentFolder) {
  const QString theirs = unpackedDefaultSkin(QStringLiteral("planted"));
  const QString current = unpackedDefaultSkin(QStringLiteral("current"));
  ASSERT_FALSE(theirs.isEmpty());
  ASSERT_FALSE(current.isEmpty());
  ASSERT_TRUE(QDir::setCurrent(current));
  platform::removeSkinWorkFolder();
  const QString workPath =
      qEnvironmentVariable("XDG_RUNTIME_DIR") +
      QStringLiteral("/korvanedvd-%1-%2").arg(::getuid()).arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(QFile::link(theirs, workPath));

  start();
  const bool framed = framedWithMessage("no skin working folder");
  open_dialogs::DialogHost host([](int) { return QString(); });
  open_dialogs::FileDialog files([](int) { return QString(); });
  const bool noFolder = core->skins().workFolder().isEmpty();
  QFile::remove(workPath);
  EXPECT_TRUE(framed);
  EXPECT_TRUE(noFolder);
  EXPECT_FALSE(host.surface().isLoaded());
  EXPECT_FALSE(files.surface().isLoaded());
}

// The default skin with three of its pictures (the main window's background and rest look, and
// the seek bar's thumb) replaced by PNGs of a few kilobytes that decode to 5700 x 5700 pixels:
// refused at the unpacking, with the skin error, before a pixel of them is decoded.
TEST_F(RefusedSkins, PicturesOverThePixelBudgetAreRefusedWithoutDecodingThem) {
  const QString unpacked = unpackedDefaultSkin(QStringLiteral("huge-skin"));
  ASSERT_FALSE(unpacked.isEmpty());
  const QByteArray huge = kv::test::plainPng(5700, 5700);
  std::vector<skin::ThemeFile> files;
  const QStringList replaced{"main_base.bmp", "main_normal.bmp", "seek_thumb.bmp"};
  for (const QString& name : QDir(unpacked).entryList(QDir::Files, QDir::Name))
    if (!replaced.contains(name))
      files.push_back({name.toUtf8(), kv::test::readFile(unpacked + '/' + name), {}});
  for (const QString& name : replaced) files.push_back({name.toUtf8(), huge, {}});
  const QString skins = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/KorvaneDVD/Skins");
  ASSERT_TRUE(QDir().mkpath(skins));
  ASSERT_TRUE(skin::writeTheme(skins + QStringLiteral("/Huge.Theme"), skin::kThemeTitle, files));
  settings::write(keys::appearance::SkinName, QStringLiteral("Huge"));

  ASSERT_TRUE(kv::test::markPeakMemory());
  const qint64 resident = kv::test::residentMiB("VmRSS");
  start();
  const bool framed = framedWithMessage(skin::kErrCannotRead);
  const qint64 growth = kv::test::peakGrowthMiB(resident);
  QFile::remove(skins + QStringLiteral("/Huge.Theme"));
  EXPECT_TRUE(framed);
  // One such picture decoded is 124 MiB.
  EXPECT_LT(growth, 100) << "MiB more at the peak while the windows were built";
}

}  // namespace
}  // namespace kv::app
