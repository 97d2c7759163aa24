/*
 * Runs LanguageController over a fresh settings store per test, with all nine text windows
 * registered and every callback recorded, in order, in a shared list. Start-up applies the chosen
 * pack to the main window and the jump captions only; later windows get it when they register. A
 * switch marks, applies every window in window order, ticks and refreshes. Identifiers that name
 * no pack, or a pack whose file has gone, fall back to pack 0 and reset both stored keys.
 */
#include "LangTestSupport.h"

#include "lang/LanguageController.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUuid>

#include <memory>

namespace kv::lang {
namespace {

namespace keys = settings::keys;

// The first eight hex digits of a random UUID keep each store's file apart from the others'.
QString uniqueStoreName() {
  return QStringLiteral("lang-%1.ini").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

// A controller over a settings file of its own, with every window registered and recording
// what was applied, in order.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { open(QByteArray()); }

  // Starts over from a settings file with `contents` (empty: no file).
  void open(const QByteArray& contents, PackCatalog catalog = PackCatalog()) {
    // The controller, built over *store, goes before the store.
    controller.reset();
    store.reset();
    name = uniqueStoreName();
    // Empty contents write no file, so the store starts from defaults.
    if (!contents.isEmpty())
      ASSERT_TRUE(
          kv::test::writeFile(platform::joinPath(platform::configFolder(), name), contents));
    store = std::make_unique<settings::TypedStore>(name);
    controller = std::make_unique<LanguageController>(std::move(catalog), *store);
    const char* const kWindows[kTextWindowCount] = {
        "main", "panel", "host", "preview", "file", "wait", "options", "password", "upgrade"};
    // Registered back to front: the switch order must not depend on it.
    for (int w = kTextWindowCount - 1; w >= 0; --w)
      controller->registerWindow(
          static_cast<TextWindow>(w), [this, n = kWindows[w]](const LanguagePack& pack) {
            // Recording the window's name with the pack's Language line shows both the order and
            // which pack reached each window.
            calls.push_back(std::string(n) + ":" + pack.line(line::Language).toStdString());
          });
    // Keeps the eight commands for the caption checks and marks where in the order they were made.
    controller->setJumpCaptionProcedure([this](const std::array<JumpCommand, 8>& commands) {
      jumps = commands;
      calls.push_back("jumps");
    });
    // The three hooks run before the switch, after the windows (with the ticked menu position),
    // and last.
    controller->setSwitchHooks(
        {[this] { calls.push_back("mark"); },
         [this] { calls.push_back("tick:" + std::to_string(controller->tickedMenuPosition())); },
         [this] { calls.push_back("refresh"); }});
  }

  // LanguageID is the chosen pack; LanguageIDDB, read by appliedId, is the one the switch treats
  // as in force.
  int languageId() { return settings::read(keys::appearance::LanguageID, *store); }
  int appliedId() { return settings::read(keys::appearance::LanguageIDDB, *store); }

  QString name;
  std::unique_ptr<settings::TypedStore> store;
  std::unique_ptr<LanguageController> controller;
  std::vector<std::string> calls;
  std::array<JumpCommand, 8> jumps{};
};

TEST_F(ControllerTest, StartUpLoadsTheChosenPackAndFillsTheMessageTable) {
  settings::write(keys::appearance::LanguageID, 1, *store);
  controller->startUp();
  EXPECT_EQ(controller->loadedId(), 1);
  // All nine windows are registered, yet start-up applies only the main window and the jump
  // captions.
  EXPECT_EQ(calls, (std::vector<std::string>{"main:語言", "jumps"}));
  EXPECT_EQ(controller->messages().text(Message::ChooseFile),
            QString::fromUtf8("請選擇需要的檔案！"));
  // A window created later applies its texts when it registers.
  calls.clear();
  // Registering after start-up applies the loaded pack at once.
  controller->registerWindow(TextWindow::Options, [this](const LanguagePack& pack) {
    calls.push_back("options:" + pack.line(line::Language).toStdString());
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"options:語言"}));
}

// An identifier outside the packs resets both language keys, in the file as well.
TEST_F(ControllerTest, OutOfRangeIdentifierResetsToPackZero) {
  // With two built-in packs, 7, -1 and 2 each name none. LanguageIDDB starts at 1 to show that it
  // is reset too.
  for (const int bad : {7, -1, 2}) {
    open(QByteArrayLiteral("[Appearance]\r\nLanguageID@Simple@Integer@0=") +
         QByteArray::number(bad) + QByteArrayLiteral("\r\nLanguageIDDB@Simple@Integer@0=1\r\n"));
    ASSERT_EQ(languageId(), bad);
    controller->startUp();
    EXPECT_EQ(controller->loadedId(), 0) << bad;
    EXPECT_EQ(controller->pack().line(line::Language), QString::fromUtf8("语言"));
    EXPECT_EQ(controller->messages().text(Message::NoValidDisc),
              QString::fromUtf8("没有有效的光碟在驱动器"));
    // Closing the store writes its file, so the reset values can be read back as stored lines.
    ASSERT_TRUE(store->close());
    const QByteArray written = kv::test::readFile(store->filePath());
    EXPECT_TRUE(written.contains("LanguageID@Simple@Integer@0=0")) << written.constData();
    EXPECT_TRUE(written.contains("LanguageIDDB@Simple@Integer@0=0")) << written.constData();
  }
}

TEST_F(ControllerTest, JumpCaptionsFollowTheSteps) {
  struct Case {
    std::array<int, 4> steps;
    int pack;
    std::array<const char*, 8> captions;
  };
  // Steps under 60 seconds show as two-digit seconds, and from 60 on as whole minutes, so 90 and
  // 119 both show 01. 6000 gives 100 minutes with no digit cap, and 0 shows 00 seconds. Pack 1
  // uses the Traditional word for after.
  const Case kCases[] = {
      {{5, 30, 60, 600},
       0,
       {"05-秒 之前", "05-秒 之后", "30-秒 之前", "30-秒 之后", "01-分 之前", "01-分 之后",
        "10-分 之前", "10-分 之后"}},
      {{5, 30, 90, 600},
       0,
       {"05-秒 之前", "05-秒 之后", "30-秒 之前", "30-秒 之后", "01-分 之前", "01-分 之后",
        "10-分 之前", "10-分 之后"}},
      {{59, 119, 6000, 0},
       1,
       {"59-秒 之前", "59-秒 之後", "01-分 之前", "01-分 之後", "100-分 之前", "100-分 之後",
        "00-秒 之前", "00-秒 之後"}},
  };
  for (const Case& c : kCases) {
    settings::write(keys::appearance::LanguageID, c.pack, *store);
    settings::write(keys::normal_set::LeftRight, c.steps[0], *store);
    settings::write(keys::normal_set::CtrlLeftRight, c.steps[1], *store);
    settings::write(keys::normal_set::AltLeftRight, c.steps[2], *store);
    settings::write(keys::normal_set::ShiftLeftRight, c.steps[3], *store);
    controller->applyLanguage();
    const char* const kNames[8] = {"Backward_5",  "Forward_5",  "Backward_30",  "Forward_30",
                                   "Backward_1S", "Forward_1S", "Backward_10S", "Forward_10S"};
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_STREQ(jumps[i].objectName, kNames[i]);
      EXPECT_EQ(jumps[i].caption, QString::fromUtf8(c.captions[i])) << kNames[i];
      const int step = c.steps[i / 2];
      // Even entries jump back by the step and odd ones forward. For 90, Backward_1S gets -90 and
      // Forward_1S gets 90, though both read one minute.
      EXPECT_EQ(jumps[i].offsetSeconds, i % 2 == 0 ? -step : step) << kNames[i];
    }
  }
}

// The fixture's store is empty, so the default steps of 5, 30, 60 and 600 seconds apply, giving
// captions from 05 seconds to 10 minutes.
TEST_F(ControllerTest, JumpCaptionsUseTheDefaultSteps) {
  controller->applyLanguage();
  EXPECT_EQ(jumps[0].caption, QString::fromUtf8("05-秒 之前"));
  EXPECT_EQ(jumps[7].caption, QString::fromUtf8("10-分 之后"));
  EXPECT_EQ(jumps[7].offsetSeconds, 600);
}

TEST_F(ControllerTest, SwitchAppliesEveryWindowInOrder) {
  controller->startUp();
  calls.clear();
  controller->switchLanguage(1);
  // Windows run in enumeration order although they were registered back to front, and the jump
  // captions follow straight after the main window.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"mark", "main:語言", "jumps", "panel:語言", "host:語言",
                                      "preview:語言", "file:語言", "wait:語言", "options:語言",
                                      "password:語言", "upgrade:語言", "tick:1", "refresh"}));
  EXPECT_EQ(languageId(), 1);
  EXPECT_EQ(appliedId(), 1);
  EXPECT_EQ(controller->messages().text(Message::TitleLabel), QString::fromUtf8("標題"));
  EXPECT_EQ(jumps[1].caption, QString::fromUtf8("05-秒 之後"));
}

TEST_F(ControllerTest, ChoosingTheLanguageInForceChangesNothing) {
  controller->startUp();
  calls.clear();
  // Pack 0 is already in force after start-up, so no hook or window runs.
  controller->switchLanguage(0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(controller->loadedId(), 0);

  // "LanguageID" is stored even so: the options dialog relies on it.
  settings::write(keys::appearance::LanguageIDDB, 1, *store);
  controller->switchLanguage(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(languageId(), 1);
}

TEST_F(ControllerTest, SwitchToAnUnknownPackFallsBackToPackZero) {
  controller->startUp();
  controller->switchLanguage(1);
  calls.clear();
  // Pack 9 does not exist, so the switch still runs from the mark on, loads pack 0 and writes 0 to
  // both keys.
  controller->switchLanguage(9);
  EXPECT_EQ(controller->loadedId(), 0);
  EXPECT_EQ(languageId(), 0);
  EXPECT_EQ(appliedId(), 0);
  EXPECT_EQ(calls.front(), "mark");
  EXPECT_EQ(calls.at(1), "main:语言");
}

TEST_F(ControllerTest, LanguageMenusListEveryPackAndTickTheChosenOne) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("langs"));
  const QString path = folder + "/English.rtf";
  // An English pack written in code page 1252, in a folder of its own, joins the catalog after the
  // two built-ins, as tag and position 2.
  ASSERT_TRUE(kv::test::writeFile(path, test::documentOf(test::sourceLines("English.txt"), 1252)));
  open(QByteArray(), PackCatalog::withFolders({folder}));

  const auto items = controller->languageMenuItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].caption, QString::fromUtf8("简体中文"));
  EXPECT_EQ(items[2].caption, QStringLiteral("English"));
  EXPECT_EQ(items[2].tag, 2);
  // Before start-up the tick sits on position 0.
  EXPECT_EQ(controller->tickedMenuPosition(), 0);

  controller->startUp();
  controller->switchLanguage(2);
  EXPECT_EQ(controller->tickedMenuPosition(), 2);
  // Refresh is the last step of a switch.
  EXPECT_EQ(calls.back(), "refresh");
  EXPECT_EQ(controller->pack().line(line::Language), QStringLiteral("Language"));
  EXPECT_EQ(jumps[0].caption, QStringLiteral("05-Sec Back"));
  EXPECT_EQ(controller->messages().text(Message::KeyInUse), QStringLiteral("already uses the key"));

  // The file went away before the next start: pack 0, and both keys back to 0.
  QFile::remove(path);
  // Applying again reloads from the file. With the file gone, the controller falls back to pack 0,
  // resets both keys and moves the tick back to 0.
  controller->applyLanguage();
  EXPECT_EQ(controller->loadedId(), 0);
  EXPECT_EQ(languageId(), 0);
  EXPECT_EQ(appliedId(), 0);
  EXPECT_EQ(controller->tickedMenuPosition(), 0);
}

}  // namespace
}  // namespace kv::lang
