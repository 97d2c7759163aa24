// The options dialog's values: read from the options file with bad entries replaced by their
// defaults (and named), drop-down values kept as stored, and written back in page order.
#include "options/OptionTable.h"
#include "options/OptionValues.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace kv::options {
namespace {

class OptionValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(platform::configFolder()).removeRecursively();
    settings::TypedStore::setErrorHandler([this](const QString& m) { errors << m; });
  }
  void TearDown() override { settings::TypedStore::setErrorHandler({}); }
  QString path() const { return platform::configFolder() + QStringLiteral("/options.ini"); }
  void givenFile(const QByteArray& text) { ASSERT_TRUE(test::writeFile(path(), text)); }

  QStringList errors;
};

TEST(OptionTable, RowsArePageOrderedAndUniqueByKey) {
  int page = 0;
  for (const OptionDef& row : optionTable()) {
    EXPECT_GE(row.page, page) << row.key;
    page = row.page;
    EXPECT_EQ(findOption(row.key), &row) << row.key;
  }
  EXPECT_EQ(page, 7);  // the system page has no options
  EXPECT_EQ(findOption("NoSuchKey"), nullptr);
}

TEST_F(OptionValuesTest, AMissingFileGivesEveryDefaultAndResetsNothing) {
  settings::TypedStore store(path());
  const OptionValues values = OptionValues::load(store);
  EXPECT_TRUE(values.resetEntries().isEmpty());
  EXPECT_EQ(values.number("Left/Right"), 5);
  EXPECT_EQ(values.number("Shift+Left/Right"), 600);
  EXPECT_TRUE(values.flag("NoScreenSaver"));
  EXPECT_FALSE(values.flag("AutoSkinChange"));
  EXPECT_EQ(values.number("AutoState"), 1);
  EXPECT_EQ(values.number("AudioCLID"), 1024);
  EXPECT_EQ(values.number("Ctrl+Wheel"), 1);
  EXPECT_EQ(values.number("StartColor"), 16777215);
  EXPECT_EQ(values.number("Level"), 1);
  EXPECT_EQ(values.text("SkinName"), QStringLiteral("Default"));
  EXPECT_EQ(values.text("CaptureDirectory"),
            platform::documentsFolder() + QStringLiteral("/KorvaneDVD/Capture/"));
  EXPECT_TRUE(values.text("Pwd").isEmpty());
}

// Entries of the wrong type, unreadable texts and numbers out of a control's reach read as their
// defaults and are named; a drop-down list's number outside its entries is the file's to keep.
TEST_F(OptionValuesTest, BadEntriesReadAsDefaultsAndAreNamed) {
  givenFile(
      "[StartSet]\n"
      "AutoPlay@Simple@String@0=two\n"       // another type
      "UseWheel@Simple@Identifier@0=yes\n"   // neither -1 nor 0
      "UseShortCut@Simple@Identifier@0=0\n"  // fine: off
      "[NormalSet]\n"
      "Left/Right@Simple@Integer@0=ten\n"       // not a number
      "Ctrl+Left/Right@Simple@Integer@0=-7\n"   // any number is a step
      "CaptureDirectory@Simple@String@0=%zz\n"  // a broken escape
      "[Player]\n"
      "AutoState@Simple@Integer@0=9\n"  // a drop-down value without an entry
      "AudioCLID@Simple@Integer@0=1031\n"
      "[Subtitle]\n"
      "FontColor@Simple@Integer@0=-5\n"  // no colour
      "EndColor@Simple@Integer@0=255\n"
      "[Parent]\n"
      "Level@Simple@Integer@0=7\n");  // no such level
  settings::TypedStore store(path());
  const OptionValues values = OptionValues::load(store);
  EXPECT_EQ(values.resetEntries(),
            (QStringList{"StartSet/AutoPlay", "StartSet/UseWheel", "NormalSet/Left/Right",
                         "NormalSet/CaptureDirectory", "Subtitle/FontColor", "Parent/Level"}));
  EXPECT_EQ(values.number("AutoPlay"), 0);
  EXPECT_TRUE(values.flag("UseWheel"));
  EXPECT_FALSE(values.flag("UseShortCut"));
  EXPECT_EQ(values.number("Left/Right"), 5);
  EXPECT_EQ(values.number("Ctrl+Left/Right"), -7);
  EXPECT_EQ(values.number("AutoState"), 9);
  EXPECT_EQ(values.number("AudioCLID"), 1031);
  EXPECT_EQ(values.number("FontColor"), 16777215);
  EXPECT_EQ(values.number("EndColor"), 255);
  EXPECT_EQ(values.number("Level"), 1);
  EXPECT_TRUE(errors.isEmpty()) << "checking the file reports nothing by itself";
}

// OK writes every option; an entry of another type is replaced, so the next read finds the
// value written and not the old entry; values already stored leave their lines alone.
TEST_F(OptionValuesTest, StoreWritesEveryOptionAndReplacesWrongTypes) {
  givenFile(
      "[StartSet]\nAutoPlay@Simple@String@0=two\n[NormalSet]\nLeft/Right@Simple@Integer@0=5\n");
  {
    settings::TypedStore store(path());
    OptionValues values = OptionValues::load(store);
    values.set("AutoPlay", 3);
    values.set("Alt+Left/Right", 90);
    values.set("Drives", QStringLiteral("sr1"));
    values.set("AutoSkinChange", true);
    values.set("Level", QStringLiteral("not a number"));  // of another kind: refused
    values.store(store);
    ASSERT_TRUE(store.close());
  }
  settings::TypedStore again(path());
  EXPECT_EQ(again.readInteger("StartSet", "AutoPlay", -1), 3);
  EXPECT_EQ(again.readInteger("NormalSet", "Alt+Left/Right", -1), 90);
  EXPECT_EQ(again.readInteger("NormalSet", "Left/Right", -1), 5);
  EXPECT_EQ(again.readString("Player", "Drives", {}), QStringLiteral("sr1"));
  EXPECT_TRUE(again.readBool("StartSet", "AutoSkinChange", false));
  EXPECT_EQ(again.readInteger("Parent", "Level", -1), 1);
  EXPECT_TRUE(OptionValues::load(again).resetEntries().isEmpty());
  const QByteArray text = test::readFile(path());
  EXPECT_FALSE(text.contains("AutoPlay@Simple@String")) << text.constData();
  // In page order: the start-up page's keys before the general page's.
  EXPECT_LT(text.indexOf("[StartSet]"), text.indexOf("UseShortCut"));
}

TEST_F(OptionValuesTest, OkWithNothingChangedLeavesTheFileAsItWas) {
  settings::TypedStore first(path());
  OptionValues::load(first).store(first);
  ASSERT_TRUE(first.close());
  const QByteArray written = test::readFile(path());
  settings::TypedStore second(path());
  OptionValues::load(second).store(second);
  ASSERT_TRUE(second.close());
  EXPECT_EQ(test::readFile(path()), written);
}

}  // namespace
}  // namespace kv::options
