// mimeapps.list read and edited in place, the chosen types made the player's, previous defaults
// given back, and the files written only when they could be read.
#include "desktop/Associations.h"
#include "desktop/DesktopRegistration.h"
#include "desktop/MimeAppsList.h"
#include "desktop/MimeTable.h"
#include "platform/Folders.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace kv::desktop {
namespace {

// Each case parses a text, makes one edit and compares the whole text after, so any change to a
// line that was not edited fails.
TEST(MimeAppsListTest, EditsKeepEveryOtherLineAsItWas) {
  // One row per case: the text before, one setValue or remove on a section and key, and the exact
  // text expected back.
  const struct {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;  // nullptr: remove
    const char* after;
  } cases[] = {
      {"missing file: the section is made", "", "Default Applications", "video/mp4", "k.desktop;",
       "[Default Applications]\nvideo/mp4=k.desktop;\n"},
      {"value replaced in place, comments and other programs kept",
       "# mine\n[Default Applications]\nvideo/mp4=vlc.desktop;\naudio/mpeg=rhythmbox.desktop;\n",
       "Default Applications", "video/mp4", "k.desktop;vlc.desktop;",
       "# mine\n[Default Applications]\nvideo/mp4=k.desktop;vlc.desktop;\n"
       "audio/mpeg=rhythmbox.desktop;\n"},
      {"key added at the end of its section, before the next one",
       "[Default Applications]\na/b=x.desktop\n\n[Added Associations]\nc/d=y.desktop;\n",
       "Default Applications", "video/mp4", "k.desktop;",
       "[Default Applications]\na/b=x.desktop\nvideo/mp4=k.desktop;\n\n[Added Associations]\n"
       "c/d=y.desktop;\n"},
      {"section added after the others; a missing final line end is mended",
       "[Removed Associations]\nimage/png=k.desktop;", "Added Associations", "video/mp4",
       "k.desktop;",
       "[Removed Associations]\nimage/png=k.desktop;\n\n[Added Associations]\n"
       "video/mp4=k.desktop;\n"},
      {"malformed lines stay and are never read as keys",
       "garbage before any section\n[Default Applications]\nno equals sign\n=novalue\n"
       "video/mp4=old.desktop;\n",
       "Default Applications", "video/mp4", "k.desktop;",
       "garbage before any section\n[Default Applications]\nno equals sign\n=novalue\n"
       "video/mp4=k.desktop;\n"},
      {"a key twice: the first takes the value, the second goes",
       "[Default Applications]\nvideo/mp4=a.desktop;\nx/y=z;\nvideo/mp4=b.desktop;\n",
       "Default Applications", "video/mp4", "k.desktop;",
       "[Default Applications]\nvideo/mp4=k.desktop;\nx/y=z;\n"},
      {"removal leaves the header and the neighbours",
       "[Default Applications]\nvideo/mp4=k.desktop;\naudio/ogg=a.desktop;\r\n",
       "Default Applications", "video/mp4", nullptr,
       "[Default Applications]\naudio/ogg=a.desktop;\n"},
      {"same key in another section untouched",
       "[Added Associations]\nvideo/mp4=vlc.desktop;\n[Default Applications]\n",
       "Default Applications", "video/mp4", "k.desktop;",
       "[Added Associations]\nvideo/mp4=vlc.desktop;\n[Default Applications]\n"
       "video/mp4=k.desktop;\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MimeAppsList list = MimeAppsList::parse(QString::fromUtf8(c.before));
    if (c.value)
      list.setValue(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                    QString::fromLatin1(c.value));
    else
      list.remove(QString::fromLatin1(c.section), QString::fromLatin1(c.key));
    // The expected texts show the rules. A replaced value stays in its line, and a new key goes at
    // the end of its section before any blank line. A new section goes last, after one blank line.
    // A kept line that ended in CR LF comes back with a plain line end.
    EXPECT_EQ(list.toText().toStdString(), std::string(c.after));
  }
}

// Odd spacing, blank lines and lines that cannot be read as keys are kept exactly when nothing is
// edited.
TEST(MimeAppsListTest, UntouchedTextComesBackByteForByte) {
  const QString text = QStringLiteral(
      "# comment\n\n[Default Applications]\n  spaced / key = v.desktop ; \nbroken\n"
      "[Other]\nx=y\n");
  EXPECT_EQ(MimeAppsList::parse(text).toText(), text);
  EXPECT_EQ(MimeAppsList::parse(text).value(QStringLiteral("Other"), QStringLiteral("x")),
            QStringLiteral("y"));
  // A line without an equals sign stays in the text yet has no value as a key.
  EXPECT_FALSE(MimeAppsList::parse(text).value(QStringLiteral("Default Applications"),
                                               QStringLiteral("broken")));
}

// The whole association step, as a table: the file before, the remembered defaults before,
// what is chosen; the file and the remembered defaults after.
TEST(AssociationsTest, ChosenTypesPointAtThePlayerAndUntickedOnesGetTheirDefaultBack) {
  const struct {
    const char* what;
    const char* before;
    // PreviousDefaults maps a type to the value it had before the player took it; an empty value
    // records that there was none.
    PreviousDefaults previousBefore;
    QStringList chosen;
    const char* after;
    PreviousDefaults previousAfter;
  } cases[] = {
      {"first start, nothing set anywhere",
       "",
       {},
       {"video/mp4"},
       "[Default Applications]\nvideo/mp4=korvanedvd.desktop;\n\n[Added Associations]\n"
       "video/mp4=korvanedvd.desktop;\n",
       {{"video/mp4", ""}}},
      {"another program's default remembered, kept as a fall-back",
       "[Default Applications]\nvideo/mp4=vlc.desktop;\n",
       {},
       {"video/mp4"},
       "[Default Applications]\nvideo/mp4=korvanedvd.desktop;vlc.desktop;\n\n"
       "[Added Associations]\nvideo/mp4=korvanedvd.desktop;\n",
       {{"video/mp4", "vlc.desktop;"}}},
      {"unticked: the previous default back, our Added entry gone, others' kept",
       "[Default Applications]\nvideo/mp4=korvanedvd.desktop;vlc.desktop;\n"
       "[Added Associations]\nvideo/mp4=korvanedvd.desktop;mpv.desktop;\n",
       {{"video/mp4", "vlc.desktop;"}},
       {},
       "[Default Applications]\nvideo/mp4=vlc.desktop;\n[Added Associations]\n"
       "video/mp4=mpv.desktop;\n",
       {}},
      {"unticked with no previous default: the entries go",
       "[Default Applications]\nvideo/mp4=korvanedvd.desktop;\n[Added Associations]\n"
       "video/mp4=korvanedvd.desktop;\n",
       {{"video/mp4", ""}},
       {},
       "[Default Applications]\n[Added Associations]\n",
       {}},
      {"a type not chosen that points elsewhere is never touched",
       "[Default Applications]\naudio/mpeg=rhythmbox.desktop;\n",
       {{"audio/mpeg", "old.desktop;"}},
       {},
       "[Default Applications]\naudio/mpeg=rhythmbox.desktop;\n",
       {}},
      {"chosen again while ours: nothing changes",
       "[Default Applications]\nvideo/mp4=korvanedvd.desktop;vlc.desktop;\n"
       "[Added Associations]\nvideo/mp4=korvanedvd.desktop;\n",
       {{"video/mp4", "vlc.desktop;"}},
       {"video/mp4"},
       "[Default Applications]\nvideo/mp4=korvanedvd.desktop;vlc.desktop;\n"
       "[Added Associations]\nvideo/mp4=korvanedvd.desktop;\n",
       {{"video/mp4", "vlc.desktop;"}}},
      {"the user chose another default since: that one is remembered now",
       "[Default Applications]\nvideo/mp4=mpv.desktop;\n[Added Associations]\n"
       "video/mp4=korvanedvd.desktop;\n",
       {{"video/mp4", "vlc.desktop;"}},
       {"video/mp4"},
       "[Default Applications]\nvideo/mp4=korvanedvd.desktop;mpv.desktop;\n"
       "[Added Associations]\nvideo/mp4=korvanedvd.desktop;\n",
       {{"video/mp4", "mpv.desktop;"}}},
      {"types outside the player's list stay as they are",
       "[Default Applications]\ntext/plain=gedit.desktop;\n",
       {},
       {},
       "[Default Applications]\ntext/plain=gedit.desktop;\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AssociationChoice choice;
    // Only these two types are the player's list; the text/plain row expects a type outside it to
    // be left untouched.
    choice.types = {QStringLiteral("video/mp4"), QStringLiteral("audio/mpeg")};
    for (const QString& type : c.chosen) choice.chosen.insert(type);
    MimeAppsList list = MimeAppsList::parse(QString::fromUtf8(c.before));
    PreviousDefaults previous = c.previousBefore;
    // Edits both the list and the remembered defaults in place. The player's entry goes first in
    // Default Applications, with the old value kept after it, and is added once to Added
    // Associations.
    applyAssociations(list, previous, choice);
    EXPECT_EQ(list.toText().toStdString(), std::string(c.after));
    // An unticked type loses its remembered default, whether that default was given back or not.
    EXPECT_EQ(previous, c.previousAfter);
  }
}

TEST(AssociationsTest, FilesAreWrittenAtomicallyAndAnUnreadableFileIsLeftAlone) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("mimeapps"));
  const QString mimeApps = folder + QStringLiteral("/config/mimeapps.list");
  const QString remembered = folder + QStringLiteral("/data/DesktopDefaults.ini");
  AssociationChoice choice;
  choice.types = {QStringLiteral("video/mp4")};
  choice.chosen = {QStringLiteral("video/mp4")};

  // Missing files: both made.
  ASSERT_TRUE(kv::test::writeFile(mimeApps,
                                  "# keep me\n[Default Applications]\nvideo/mp4=vlc.desktop;\n"
                                  "[Removed Associations]\nimage/png=x.desktop;\n"));
  // The test expects a Result holding true when something was written and false when nothing
  // changed, and an error when mimeapps.list could not be read.
  Result<bool> written = updateAssociations(mimeApps, remembered, choice);
  ASSERT_TRUE(written) << written.error().toStdString();
  EXPECT_TRUE(*written);
  // The comment line and the Removed Associations section stay, and the new Added Associations
  // section goes at the end after a blank line.
  EXPECT_EQ(kv::test::readFile(mimeApps).toStdString(),
            "# keep me\n[Default Applications]\nvideo/mp4=korvanedvd.desktop;vlc.desktop;\n"
            "[Removed Associations]\nimage/png=x.desktop;\n\n[Added Associations]\n"
            "video/mp4=korvanedvd.desktop;\n");
  // The default the player replaced is remembered so that unticking can give it back.
  EXPECT_TRUE(kv::test::readFile(remembered).contains("video/mp4=vlc.desktop;"));

  // Again: nothing to change, nothing written.
  written = updateAssociations(mimeApps, remembered, choice);
  ASSERT_TRUE(written);
  EXPECT_FALSE(*written);

  // Unticked: the previous default back.
  choice.chosen.clear();
  // The remembered default is given back, and the Added Associations section stays in place, now
  // empty.
  written = updateAssociations(mimeApps, remembered, choice);
  ASSERT_TRUE(written);
  EXPECT_EQ(kv::test::readFile(mimeApps).toStdString(),
            "# keep me\n[Default Applications]\nvideo/mp4=vlc.desktop;\n"
            "[Removed Associations]\nimage/png=x.desktop;\n\n[Added Associations]\n");

  // A mimeapps.list that cannot be read (here a folder of that name) is left as it is, and
  // nothing is remembered.
  const QString folderNamed = folder + QStringLiteral("/other/mimeapps.list");
  // mkpath makes a folder at the path mimeapps.list would have, so reading it fails.
  ASSERT_TRUE(QDir().mkpath(folderNamed));
  const QString otherRemembered = folder + QStringLiteral("/other/DesktopDefaults.ini");
  choice.chosen = {QStringLiteral("video/mp4")};
  written = updateAssociations(folderNamed, otherRemembered, choice);
  // An unreadable list gives an error, and neither path is written: the folder stays and no
  // remembered file appears.
  EXPECT_FALSE(written);
  EXPECT_TRUE(QFileInfo(folderNamed).isDir());
  EXPECT_FALSE(QFile::exists(otherRemembered));

  // A file without read permission likewise (not for root, who reads it anyway).
  if (::geteuid() != 0) {
    // The text is kept to check that a failed read leaves it unchanged.
    const QByteArray lockedText = kv::test::readFile(mimeApps);
    ::chmod(QFile::encodeName(mimeApps).constData(), 0200);
    choice.chosen = {QStringLiteral("video/mp4")};
    written = updateAssociations(mimeApps, remembered, choice);
    EXPECT_FALSE(written);
    ::chmod(QFile::encodeName(mimeApps).constData(), 0600);
    // Permissions are restored before reading back so that the test itself can read the file.
    EXPECT_EQ(kv::test::readFile(mimeApps), lockedText);
  }
}

// A table line is an extension and its types separated by semicolons, then optionally glob, or new
// followed by a comment for a new type. Comment lines and lines with no type, like lonely, are
// dropped.
TEST(MimeTableTest, MasksBecomeTheirTypesAndMalformedLinesAreSkipped) {
  const QList<MimeTableEntry> table = parseMimeTable(
      QStringLiteral("# comment\nmpg video/mpeg\nmpeg video/mpeg\nm2v video/mpeg glob\n"
                     "xmz audio/x-xmz new Zipped module\nlonely\nogg audio/ogg;video/ogg\n"));
  ASSERT_EQ(table.size(), 5);
  EXPECT_TRUE(table[2].addsGlob);
  EXPECT_EQ(table[3].newTypeComment, QStringLiteral("Zipped module"));
  // allMimeTypes lists each type once, in the order first met.
  EXPECT_EQ(allMimeTypes(table),
            (QStringList{"video/mpeg", "audio/x-xmz", "audio/ogg", "video/ogg"}));
  // Masks match extensions regardless of case, and a mask with no table line adds nothing.
  EXPECT_EQ(mimeTypesOfMasks(table, {"*.MPEG", "*.ogg", "*.unknown"}),
            (QStringList{"video/mpeg", "audio/ogg", "video/ogg"}));
  EXPECT_TRUE(mimeTypesOfMasks(table, {}).isEmpty());
}

// The user's own desktop entry of a player the desktop cannot see otherwise: written from the
// shipped one with absolute paths while something is chosen, removed when nothing is, never
// written over a file the user made, and not written once an installed entry is visible.
TEST(UserDesktopEntryTest, WrittenWhileWantedAndOnlyOurOwnIsEverReplaced) {
  const QString root = kv::test::makeTempFolder(QStringLiteral("odd root"));
  const QString systemData = kv::test::makeTempFolder(QStringLiteral("system-data"));
  // XDG_DATA_DIRS and the install root are saved here and restored at the end, since the test
  // changes both for the whole process.
  const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
  const QString savedRoot = platform::installRoot();
  // Pointing XDG_DATA_DIRS at an empty folder hides any installed entry until the test writes one
  // there.
  qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData));
  platform::setInstallRoot(root);
  // The shipped entry has bare program and icon names, which the user entry replaces with absolute
  // paths under the root.
  ASSERT_TRUE(kv::test::writeFile(root + QStringLiteral("/share/applications/korvanedvd.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=KorvaneDVD\n"
                                  "Exec=korvanedvd %U\nTryExec=korvanedvd\nIcon=korvanedvd\n"));
  ASSERT_TRUE(kv::test::writeFile(
      root + QStringLiteral("/share/icons/hicolor/256x256/apps/korvanedvd.png"), "png"));
  // A user entry left from an earlier run is removed first so that the test starts without one.
  const QString path = userDesktopEntryPath();
  QFile::remove(path);

  ASSERT_TRUE(updateUserDesktopEntry(true));
  const QByteArray entry = kv::test::readFile(path);
  // The folder has a space: the program's path is quoted (freedesktop desktop entry format).
  EXPECT_TRUE(entry.contains("Exec=\"" + QFile::encodeName(root) + "/bin/korvanedvd\" %U\n"))
      << entry.constData();
  // TryExec takes the path unquoted, unlike Exec.
  EXPECT_TRUE(entry.contains("TryExec=" + QFile::encodeName(root) + "/bin/korvanedvd\n"));
  EXPECT_TRUE(entry.contains("Icon=" + QFile::encodeName(root) +
                             "/share/icons/hicolor/256x256/apps/korvanedvd.png\n"));
  // The test expects this marker in the written entry; a file without it, as below, is left alone.
  EXPECT_TRUE(entry.contains("X-KorvaneDVD-Generated=true\n"));

  // With nothing wanted, the entry written above is removed.
  ASSERT_TRUE(updateUserDesktopEntry(false));
  EXPECT_FALSE(QFile::exists(path));

  // The user's own file stays, wanted or not.
  ASSERT_TRUE(kv::test::writeFile(path, "[Desktop Entry]\nName=Mine\n"));
  ASSERT_TRUE(updateUserDesktopEntry(true));
  ASSERT_TRUE(updateUserDesktopEntry(false));
  // Neither call touched the file without the marker.
  EXPECT_EQ(kv::test::readFile(path), "[Desktop Entry]\nName=Mine\n");
  QFile::remove(path);

  // Installed where the desktop looks: nothing of ours, and an old one of ours goes.
  ASSERT_TRUE(updateUserDesktopEntry(true));
  ASSERT_TRUE(QFile::exists(path));
  ASSERT_TRUE(kv::test::writeFile(systemData + QStringLiteral("/applications/korvanedvd.desktop"),
                                  "[Desktop Entry]\n"));
  // An entry under XDG_DATA_DIRS now counts as installed.
  EXPECT_TRUE(installedEntryVisible());
  // Still wanted, yet the user entry written above goes because the installed one is visible.
  ASSERT_TRUE(updateUserDesktopEntry(true));
  EXPECT_FALSE(QFile::exists(path));

  // Restores the install root and XDG_DATA_DIRS for the tests that run after.
  platform::setInstallRoot(savedRoot);
  qputenv("XDG_DATA_DIRS", savedDirs);
}

}  // namespace
}  // namespace kv::desktop
