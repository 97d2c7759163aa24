/*
 * Tests the skin catalogue and the skin manager on packages built in temporary folders during each
 * test. The free functions come first: scanning folders into a sorted list without duplicates,
 * finding a package path by name, resolving stored legacy names and choosing the next skin.
 * SkinManagerTest then joins a SkinManager to FreshPrefs, a Skins folder holding three packages,
 * and a working folder into which the manager unpacks skins. Each package's files carry its own
 * name, so reading preview.gif from the working folder shows which package was unpacked last.
 */
#include "settings/SettingKeys.h"
#include "skin/SettingsSkinPrefs.h"
#include "skin/SkinCatalog.h"
#include "skin/SkinManager.h"
#include "skin/ThemeArchive.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace kv::skin;

namespace {

namespace keys = kv::settings::keys;

// The choice of skin in the real main settings file, starting each test as a fresh installation.
struct FreshPrefs : SettingsSkinPrefs {
  // Runs before the fixture builds its manager, because prefs is declared ahead of it, so each
  // test starts with no skin chosen and automatic change unset.
  FreshPrefs() {
    auto& store = kv::settings::mainSettings();
    store.deleteKey("Appearance", "SkinName");
    store.deleteKey("Appearance", "SkinNameDB");
    store.deleteKey("StartSet", "AutoSkinChange");
  }
  void setAutoChange(bool on) { kv::settings::write(keys::start_set::AutoSkinChange, on); }
  // Puts one value in both SkinName and SkinNameDB, as a setting left by an earlier run would have
  // them.
  void setBoth(const QString& name) {
    setSkinName(name);
    setSkinNameDB(name);
  }
};

// A small package whose files say which skin they came from.
void makePackage(const QString& folder, const QString& name,
                 const QByteArray& title = kThemeTitle) {
  // mkpath also makes nested folders such as Skins/more, so packages can lie below a scanned
  // folder.
  QDir().mkpath(folder);
  // The skin's name goes into each file's content; a title other than kThemeTitle gives a package
  // the scan must leave out.
  const QByteArray marker = name.toUtf8();
  ASSERT_TRUE(writeTheme(
      folder + "/" + name + ".Theme", title,
      {{"preview.gif", "picture of " + marker, {}}, {"DisplayMain.fsk", "skin of " + marker, {}}}));
}

// Keeps only the names, so list order can be checked with one QStringList comparison.
QStringList names(const std::vector<SkinEntry>& list) {
  QStringList out;
  for (const auto& e : list) out << e.name;
  return out;
}

}  // namespace

TEST(SkinCatalog, ScanListsValidPackagesByName) {
  // Dots in the program folder's path do not matter.
  const QString skins = kv::test::makeTempFolder(QStringLiteral("prog.v1.2")) + "/Skins";
  makePackage(skins, QStringLiteral("蓝色水晶"));
  makePackage(skins, QStringLiteral("标准界面"));
  makePackage(skins, QStringLiteral("night.v2"));  // a further dot stays part of the name
  // A wrong title is left out silently: unlike broken.Theme, it never reaches the error callback.
  makePackage(skins, QStringLiteral("foreign"), "Some Other Player 1.0");
  // Not an archive at all, so it reaches the callback with Invalid archive type; readme.txt lacks
  // the .Theme ending and is ignored.
  kv::test::writeFile(skins + "/broken.Theme", "not a package at all");
  kv::test::writeFile(skins + "/readme.txt", "x");
  // A package in a subfolder is also listed, under its name alone.
  makePackage(skins + "/more", QStringLiteral("deeper"));

  QStringList unreadable;
  const auto list = scanSkinPackages({skins}, [&](const QString& path, const QString& error) {
    unreadable << QFileInfo(path).fileName() + ": " + error;
  });
  // Sorted by name, with Latin names before the CJK ones; foreign and broken are absent.
  EXPECT_EQ(names(list), (QStringList{"deeper", "night.v2", "标准界面", "蓝色水晶"}));
  EXPECT_EQ(unreadable, QStringList{"broken.Theme: Invalid archive type"});
  EXPECT_EQ(packagePathFor("night.v2", list, {skins}), skins + "/night.v2.Theme");
  EXPECT_EQ(packagePathFor("deeper", list, {skins}), skins + "/more/deeper.Theme");
  // A package with a wrong title is not listed but can still be found by name.
  EXPECT_EQ(packagePathFor("foreign", list, {skins}), skins + "/foreign.Theme");
  // A name that holds a path part finds nothing, so a stored name cannot lead outside the skin
  // folders.
  EXPECT_EQ(packagePathFor("../Skins/foreign", list, {skins}), QString());
}

TEST(SkinCatalog, UserFolderHidesShippedPackageOfTheSameName) {
  const QString user = kv::test::makeTempFolder(QStringLiteral("user")) + "/Skins";
  const QString shipped = kv::test::makeTempFolder(QStringLiteral("shipped")) + "/Skins";
  makePackage(user, QStringLiteral("mine"));
  makePackage(user, QStringLiteral("标准界面"));
  makePackage(shipped, QStringLiteral("标准界面"));
  makePackage(shipped, QStringLiteral("浴火凤凰"));
  // Folders are searched in the given order; a name found in both is listed once, and its path is
  // the first folder's.
  const auto list = scanSkinPackages({user, shipped});
  EXPECT_EQ(names(list), (QStringList{"mine", "标准界面", "浴火凤凰"}));
  EXPECT_EQ(packagePathFor("标准界面", list, {user, shipped}), user + "/标准界面.Theme");
}

TEST(SkinCatalog, LegacyNamesResolve) {
  const struct {
    const char* stored;
    const char* resolved;
  } cases[] = {{"Default", "标准界面"}, {"BlueCrystal", "蓝色水晶"}, {"FirePhoenix", "浴火凤凰"},
               {"default", "default"},  {"蓝色水晶", "蓝色水晶"},    {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(resolveSkinName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.resolved))
        << c.stored;
}

TEST(SkinCatalog, AutomaticChangeMovesToTheNextSkinAndWraps) {
  // The duplicate b is counted once, so after b comes c. Past the end the choice wraps to the
  // first name. A name not in the list gives b, the same answer as a. An empty list gives an empty
  // name.
  const std::vector<SkinEntry> list = {{"a", ""}, {"b", ""}, {"b", ""}, {"c", ""}};
  const struct {
    const char* current;
    const char* next;
  } cases[] = {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"absent", "b"}};
  for (const auto& c : cases) EXPECT_EQ(nextSkinName(c.current, list), c.next) << c.current;
  EXPECT_EQ(nextSkinName("a", {}), QString());
}

// The manager lives in an optional so it can be built in SetUp once the temporary folders exist;
// prefs is declared before it and is destroyed after it.
class SkinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skins = kv::test::makeTempFolder(QStringLiteral("prog")) + "/Skins";
    work = kv::test::makeTempFolder(QStringLiteral("work"));
    for (const char* name : {"标准界面", "蓝色水晶", "浴火凤凰"}) makePackage(skins, name);
    manager.emplace(prefs, QStringList{skins}, work);
    // Every test starts from the scanned list of the three packages.
    manager->scan();
  }
  // Reads the preview that the manager last unpacked into the working folder; its text names the
  // package.
  QString shownPreview() { return QString::fromUtf8(kv::test::readFile(work + "/preview.gif")); }
  FreshPrefs prefs;
  QString skins, work;
  std::optional<SkinManager> manager;
};

TEST_F(SkinManagerTest, FreshInstallationLoadsTheDefaultSkin) {
  // names() comes in sorted order, not in the order the packages were made.
  EXPECT_EQ(manager->names(), (QStringList{"标准界面", "浴火凤凰", "蓝色水晶"}));
  // With no stored name the default skin is unpacked, and both unpacked and result report success.
  const auto outcome = manager->applySkinInForce();
  EXPECT_TRUE(outcome.unpacked && outcome.result.ok());
  EXPECT_EQ(shownPreview(), "picture of 标准界面");
  EXPECT_TRUE(manager->isTicked("标准界面"));
  // Only the resolved name is ticked, never the legacy one.
  EXPECT_FALSE(manager->isTicked("Default"));
}

TEST_F(SkinManagerTest, SwitchRunsItsStepsAndSkinInForceDoesNothing) {
  manager->applySkinInForce();
  QStringList steps;
  bool playing = true;
  // Each step records its name; the reskin step also records the preview present at that moment,
  // which shows the package was already unpacked when it ran.
  auto step = [&](const char* name) { return [&, name] { steps << name; }; };
  // The hooks follow the struct's order: the playing query, then pause, resume, mark, reskin,
  // controls, tick and panels.
  const SwitchSteps hooks{[&] { return playing; },
                          step("pause"),
                          step("resume"),
                          step("mark"),
                          [&] { steps << "reskin " + shownPreview(); },
                          step("controls"),
                          step("tick"),
                          step("panels")};

  // A switch to the skin in force returns false and calls no hook. Afterwards SkinName holds the
  // resolved name while SkinNameDB still reads Default.
  EXPECT_FALSE(manager->switchTo("标准界面", hooks));  // stored "Default" is this skin
  EXPECT_EQ(steps, QStringList());
  EXPECT_EQ(prefs.skinName(), "标准界面");
  EXPECT_EQ(prefs.skinNameDB(), "Default");

  EXPECT_TRUE(manager->switchTo("蓝色水晶", hooks));
  // mark runs first; pause and resume surround the reskin while playing; the other steps follow in
  // order.
  EXPECT_EQ(steps, (QStringList{"mark", "pause", "reskin picture of 蓝色水晶", "resume", "controls",
                                "tick", "panels"}));
  EXPECT_EQ(prefs.skinNameDB(), "蓝色水晶");

  steps.clear();
  playing = false;
  // When nothing is playing, pause and resume are skipped; a second switch to the skin now in
  // force returns false.
  EXPECT_TRUE(manager->switchTo("浴火凤凰", hooks));
  EXPECT_FALSE(steps.contains("pause") || steps.contains("resume"));
  EXPECT_FALSE(manager->switchTo("浴火凤凰", hooks));
}

TEST_F(SkinManagerTest, PreviewThenCancelRestoresTheSkinInForce) {
  // Legacy name in both keys; it resolves to 蓝色水晶.
  prefs.setBoth("BlueCrystal");
  manager->applySkinInForce();
  EXPECT_EQ(shownPreview(), "picture of 蓝色水晶");

  // The preview is unpacked into the same working folder, and its path there is returned.
  EXPECT_EQ(manager->preview("浴火凤凰"), work + "/preview.gif");
  EXPECT_EQ(shownPreview(), "picture of 浴火凤凰");
  // Unpacks the skin in force again, DisplayMain.fsk included, and leaves the stored legacy name
  // untouched.
  manager->cancelPreview("浴火凤凰");
  EXPECT_EQ(shownPreview(), "picture of 蓝色水晶");
  EXPECT_EQ(kv::test::readFile(work + "/DisplayMain.fsk"), "skin of 蓝色水晶");
  EXPECT_EQ(prefs.skinName(), "BlueCrystal");
}

TEST_F(SkinManagerTest, MissingPackageKeepsTheFolderAndDamagedOneReports) {
  manager->applySkinInForce();
  // A stored name with no package unpacks nothing, and the folder keeps the previous skin's files.
  prefs.setSkinName("gone");
  EXPECT_FALSE(manager->applySkinInForce().unpacked);
  EXPECT_EQ(shownPreview(), "picture of 标准界面");

  QStringList errors;
  manager->onError = [&](const QString& e) { errors << e; };
  // 50000 bytes of one value go into zlib chunks. The flipped byte lies past the block's 4-byte
  // marker and 4-byte length, within the compressed bytes.
  QByteArray bytes = buildTheme(kThemeTitle, {{"preview.gif", QByteArray(50000, 'z'), {}}});
  bytes[bytes.lastIndexOf("EC2") + 9] ^= 0x55;  // inside the first zlib chunk
  kv::test::writeFile(skins + "/damaged.Theme", bytes);
  prefs.setSkinName("damaged");
  // The archive's message reaches onError, and the working folder still holds the previous skin.
  EXPECT_FALSE(manager->applySkinInForce().result.ok());
  EXPECT_EQ(errors, QStringList{"Compression error"});
  EXPECT_EQ(shownPreview(), "picture of 标准界面");
}

TEST_F(SkinManagerTest, AutomaticChangeAtExit) {
  prefs.setAutoChange(true);
  prefs.setBoth("蓝色水晶");  // the last of the list
  // 蓝色水晶 is last in the sorted names, so the change wraps around to 标准界面 and writes both keys.
  manager->autoChangeAtExit();
  EXPECT_EQ(prefs.skinName(), "标准界面");
  EXPECT_EQ(prefs.skinNameDB(), "标准界面");
  // The next start reads it from the settings file.
  ASSERT_TRUE(kv::settings::mainSettings().close());
  kv::settings::TypedStore nextStart(kv::settings::mainSettings().filePath());
  EXPECT_EQ(kv::settings::read(keys::appearance::SkinName, nextStart), "标准界面");

  // With automatic change off, exit leaves the choice alone.
  prefs.setAutoChange(false);
  manager->autoChangeAtExit();
  EXPECT_EQ(prefs.skinName(), "标准界面");

  // An empty list changes no setting.
  prefs.setAutoChange(true);
  prefs.setBoth("Default");
  // A folder without packages gives an empty list after scanning.
  SkinManager empty(prefs, {kv::test::makeTempFolder(QStringLiteral("none"))}, work);
  empty.scan();
  empty.autoChangeAtExit();
  EXPECT_EQ(prefs.skinName(), "Default");
  EXPECT_EQ(prefs.skinNameDB(), "Default");
}
