// How the options dialog's lists pick their entries, the DVD language lists, and the chosen
// file types.
#include "navigation/LanguageNames.h"
#include "options/AssociationTypes.h"
#include "options/OptionRules.h"
#include "platform/Folders.h"
#include "settings/LineList.h"

#include <gtest/gtest.h>

namespace kv::options {
namespace {

TEST(DvdLanguageList, DefaultFirstThenNamedIdentifiersInOrder) {
  const auto names = [](int id) {
    return id == 1033   ? QStringLiteral("English")
           : id == 1031 ? QStringLiteral("German")
                        : QString();
  };
  const QList<LanguageEntry> list = dvdLanguageList(QStringLiteral("Default"), names);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0].name, QStringLiteral("Default"));
  EXPECT_EQ(list[0].id, 1024);
  EXPECT_EQ(list[1].id, 1031);
  EXPECT_EQ(list[2].id, 1033);
  // A stored identifier selects its entry; one not listed, and 1024 itself, the default entry.
  EXPECT_EQ(languageEntryFor(1033, list), 2);
  EXPECT_EQ(languageEntryFor(1024, list), 0);
  EXPECT_EQ(languageEntryFor(4242, list), 0);
}

// The real lists: the locale data name the identifiers in the interface's language.
TEST(DvdLanguageList, NamesComeFromTheLocaleData) {
  EXPECT_EQ(navigation::lcidLanguageName(1031, QStringLiteral("en")),
            QStringLiteral("German (Germany)"));
  EXPECT_EQ(navigation::lcidLanguageName(1031, QStringLiteral("zh_CN")),
            QString::fromUtf8("德语（德国）"));
  EXPECT_TRUE(navigation::lcidLanguageName(1000, QStringLiteral("en")).isEmpty());
  const QList<LanguageEntry> list = dvdLanguageList(QStringLiteral("Default"), [](int id) {
    return navigation::lcidLanguageName(std::uint32_t(id), QStringLiteral("en"));
  });
  ASSERT_GT(list.size(), 50);
  for (int i = 2; i < list.size(); ++i) EXPECT_LT(list[i - 1].id, list[i].id);
  EXPECT_GE(list[1].id, 1025);
  EXPECT_LE(list.last().id, 2000);
}

TEST(ListEntries, DrivesSkinsAndTheAutomaticSkinBox) {
  const QStringList drives{QStringLiteral("sr0"), QStringLiteral("sr1")};
  EXPECT_EQ(driveEntryFor(QStringLiteral("SR1"), drives), 1);
  EXPECT_EQ(driveEntryFor(QStringLiteral("sr7"), drives), 0);
  EXPECT_EQ(driveEntryFor(QStringLiteral("sr0"), {}), -1);

  const QStringList skins{QString::fromUtf8("标准界面"), QString::fromUtf8("蓝色水晶")};
  EXPECT_EQ(skinEntryFor(QStringLiteral("Default"), skins), 0);  // the legacy name
  EXPECT_EQ(skinEntryFor(QStringLiteral("BlueCrystal"), skins), 1);
  EXPECT_EQ(skinEntryFor(QStringLiteral("Gone"), skins), -1);

  const struct {
    bool stored;
    int skins;
    bool enabled, ticked;
  } boxes[] = {{true, 1, false, false},
               {true, 2, true, true},
               {false, 3, true, false},
               {true, 0, false, false}};
  for (const auto& b : boxes) {
    const AutoSkinBox box = autoSkinBox(b.stored, b.skins);
    EXPECT_EQ(box.enabled, b.enabled) << b.skins;
    EXPECT_EQ(box.ticked, b.ticked) << b.skins;
  }
  EXPECT_EQ(dropDownEntryFor(2, 3), 2);
  EXPECT_EQ(dropDownEntryFor(3, 3), -1);
  EXPECT_EQ(dropDownEntryFor(-1, 3), -1);
}

// A chosen type ticks its own line only: "*.rmvb" chosen leaves "*.rm" unticked.
TEST(AssociationTypes, ChosenLinesTickTheirOwnTypeOnly) {
  const QStringList types{QStringLiteral("*.rm"), QStringLiteral("*.rmvb"), QStringLiteral("*.mpe"),
                          QStringLiteral("*.mpeg")};
  EXPECT_EQ(tickedAssociationTypes(types, {QStringLiteral("*.rmvb"), QStringLiteral("*.MPEG")}),
            (QList<bool>{false, true, false, true}));
  EXPECT_EQ(tickedAssociationTypes(types, {}), (QList<bool>{false, false, false, false}));
}

TEST(AssociationTypes, TheListHoldsEachShippedTypeOnceAndTheChoiceRoundTrips) {
  QStringList types = associationTypeList();
  ASSERT_FALSE(types.isEmpty());
  EXPECT_TRUE(types.contains(QStringLiteral("*.mkv")));
  EXPECT_EQ(types.removeDuplicates(), 0);
  EXPECT_TRUE(chosenAssociationTypes().isEmpty());
  ASSERT_TRUE(saveChosenAssociationTypes({QStringLiteral("*.mkv"), QStringLiteral("*.avi")}));
  EXPECT_EQ(chosenAssociationTypes(),
            (QStringList{QStringLiteral("*.mkv"), QStringLiteral("*.avi")}));
  EXPECT_EQ(
      settings::loadLines(platform::userDataFolder() + QStringLiteral("/AssociationsType.ini")),
      chosenAssociationTypes());
  ASSERT_TRUE(saveChosenAssociationTypes({}));
}

}  // namespace
}  // namespace kv::options
