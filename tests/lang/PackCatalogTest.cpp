/*
 * Exercises PackCatalog over folders of RTF pack files written with the real writer. The two
 * built-in packs come first, then every complete .rtf pack from the folders, named by its file's
 * base name and ordered regardless of case. A pack in an earlier folder hides a same-named one in
 * a later folder, again regardless of case. Loading reads the file at call time, so a file damaged
 * or removed after listing no longer loads.
 */
#include "LangTestSupport.h"

#include "lang/PackCatalog.h"
#include "platform/Folders.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kv::lang {
namespace {

// Returns the English source with one line replaced; at() throws for a line outside the source.
std::vector<std::string> englishWith(int line, const std::string& text) {
  std::vector<std::string> lines = test::sourceLines("English.txt");
  lines.at(static_cast<std::size_t>(line)) = text;
  return lines;
}

// The English pack the build stages into the shipped "Languages" folder.
TEST(PackCatalog, FindsTheShippedEnglishPack) {
  // The default folders include the shipped Languages folder, so English follows the two built-ins
  // at index 2.
  const PackCatalog catalog = PackCatalog::withFolders(PackCatalog::defaultFolders());
  ASSERT_GE(catalog.count(), 3);
  EXPECT_EQ(catalog.name(2), QStringLiteral("English"));
  EXPECT_TRUE(QFile::exists(catalog.filePath(2)));
  const auto pack = catalog.load(2);
  ASSERT_TRUE(pack.has_value());
  EXPECT_EQ(pack->lineCount(), kPackLineCount);
  EXPECT_EQ(pack->line(4), QStringLiteral("Play / Pause"));
  EXPECT_EQ(pack->line(399), QStringLiteral("Language"));
  EXPECT_EQ(pack->fontName(), QStringLiteral("Tahoma"));
}

TEST(PackCatalog, ListsCompletePacksAfterTheBuiltInOnes) {
  const QString user = kv::test::makeTempFolder(QStringLiteral("user-langs"));
  const QString shipped = kv::test::makeTempFolder(QStringLiteral("shipped-langs"));
  const std::vector<std::string> english = test::sourceLines("English.txt");
  // Only the first 300 lines, too few for a complete pack.
  std::vector<std::string> tooShort(english.begin(), english.begin() + 300);

  ASSERT_TRUE(kv::test::writeFile(shipped + "/English.rtf", test::documentOf(english, 1252)));
  ASSERT_TRUE(kv::test::writeFile(user + "/english.rtf",
                                  test::documentOf(englishWith(4, "Play it"), 1252)));
  ASSERT_TRUE(kv::test::writeFile(shipped + "/Zulu.rtf", test::documentOf(english, 1252)));
  ASSERT_TRUE(kv::test::writeFile(shipped + "/Afrikaans.rtf", test::documentOf(english)));
  ASSERT_TRUE(kv::test::writeFile(shipped + "/Short.rtf", test::documentOf(tooShort)));
  ASSERT_TRUE(
      kv::test::writeFile(shipped + "/NoSize.rtf", test::documentOf(englishWith(1, "eight"))));
  ASSERT_TRUE(kv::test::writeFile(shipped + "/Garbage.rtf", QByteArray(5000, '\x9c')));
  ASSERT_TRUE(kv::test::writeFile(shipped + "/Readme.txt", test::documentOf(english)));

  const PackCatalog catalog = PackCatalog::withFolders({user, shipped});
  // Two built-ins plus Afrikaans, english and Zulu make five. Short and NoSize are rejected as
  // packs, Garbage does not read, and Readme.txt is not an .rtf file. Afrikaans passes although it
  // was written in code page 936.
  ASSERT_EQ(catalog.count(), 5);
  EXPECT_EQ(catalog.name(1), QString::fromUtf8("繁体中文"));
  EXPECT_EQ(catalog.name(2), QStringLiteral("Afrikaans"));
  // The user folder's english.rtf takes the place of the shipped English.rtf and keeps its own
  // lower-case name.
  EXPECT_EQ(catalog.name(3), QStringLiteral("english"));
  EXPECT_EQ(catalog.name(4), QStringLiteral("Zulu"));
  // The user's copy hides the shipped one of the same name.
  EXPECT_EQ(catalog.load(3)->line(4), QStringLiteral("Play it"));
  EXPECT_EQ(catalog.load(2)->line(4), QStringLiteral("Play / Pause"));
}

TEST(PackCatalog, PackFileThatWentBadNoLongerLoads) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("langs"));
  const QString path = folder + "/English.rtf";
  ASSERT_TRUE(kv::test::writeFile(path, test::documentOf(test::sourceLines("English.txt"))));
  const PackCatalog catalog = PackCatalog::withFolders({folder});
  ASSERT_EQ(catalog.count(), 3);
  ASSERT_TRUE(catalog.load(2).has_value());

  const QByteArray whole = kv::test::readFile(path);
  // Half the file is no longer a readable pack, while the catalog listed earlier still holds index
  // 2.
  ASSERT_TRUE(kv::test::writeFile(path, whole.left(whole.size() / 2)));
  EXPECT_FALSE(catalog.load(2).has_value());
  QFile::remove(path);
  EXPECT_FALSE(catalog.load(2).has_value());
}

TEST(PackCatalog, MissingFoldersGiveTheBuiltInPacks) {
  // A nonexistent folder and an empty path both contribute nothing.
  const PackCatalog catalog =
      PackCatalog::withFolders({kv::test::sandboxRoot() + "/no/such/folder", QString()});
  EXPECT_EQ(catalog.count(), kBuiltInPackCount);
}

}  // namespace
}  // namespace kv::lang
