// The keyboard page of the options dialog: list rows, key capture with the conflict check,
// restore buttons and storing into the real shortcut file.
#include "input/KeyText.h"
#include "input/KeyboardPage.h"
#include "input/ShortcutFile.h"

#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace kv::input {
namespace {

namespace sk = settings::keys;

// Language lines as "L<n>", so the tests see which lines a text is built from.
QString line(int n) { return QStringLiteral("L%1").arg(n); }

// The default keys of actions 1..89.
const QStringList kDefaults =
    QStringLiteral(
        "Space|Ctrl+Space|F|Ctrl+1|Ctrl+2|Ctrl+0|Ctrl+3|Ctrl+4|Ctrl+5|Ctrl+6|Ctrl+7|Alt+1|Alt+2|"
        "Alt+0|Alt+3|Alt+4|Alt+5|Alt+6|Alt+7|Ctrl+Alt+G|PgUp|PgDn|Left|Right|Ctrl+Left|Ctrl+Right|"
        "Alt+Left|Alt+Right|Shift+Left|Shift+Right|Ctrl+Home|Ctrl+Del|Ctrl+End|F1|F2|F3|F4|Shift+A|"
        "Shift+B|Shift+C|F5|F6|F7|F8|Num -|Num *|Num +|Shift+1|Shift+2|Shift+3|Shift+4|Shift+5|"
        "Shift+6|C|B|A|Ctrl+F1|Ctrl+F2|Ctrl+F3|N|[|]|Up|Down|M|Shift+F1|Shift+F2|Shift+F3|"
        "Shift+F4|Shift+F5|Shift+F6|Alt+Enter|Ctrl+Alt+Left|Ctrl+Alt+Right|Ctrl+Alt+Up|"
        "Ctrl+Alt+Down|Ctrl+Alt+Enter|Ctrl+Alt+C|Ctrl+Alt+B|Ctrl+O|Ctrl+S|Ctrl+M|Ctrl+D|Ctrl+P|"
        "Ctrl+F|Ctrl+C|Ctrl+H|Ctrl+A|Ctrl+E")
        .split(QLatin1Char('|'));

// Tests share the real shortcut store and main settings, so SetUp clears what an earlier test may
// have left.
class KeyboardPageTest : public testing::Test {
 protected:
  void SetUp() override {
    settings::shortcutStore().eraseSection(QStringLiteral("ShortCut"));
    settings::mainSettings().eraseSection(QStringLiteral("NormalSet"));
  }
  QString stored(int action) {
    return settings::shortcutStore().readString(QStringLiteral("ShortCut"), QString::number(action),
                                                QStringLiteral("<none>"));
  }
  // Each test calls load() after SetUp, so the page sees the cleared sections.
  KeyboardPage page{line, settings::shortcutStore()};
};

TEST_F(KeyboardPageTest, MissingFileGivesAllDefaultsAndOkWritesThem) {
  // Row n-1 holds action n, so the default list must have exactly kActionCount entries.
  ASSERT_EQ(kDefaults.size(), kActionCount);
  page.load();
  EXPECT_EQ(page.workingKeys(), kDefaults);
  // After load the first row is selected and the key field shows its key.
  EXPECT_EQ(page.selectedRow(), 0);
  EXPECT_EQ(page.fieldText(), QStringLiteral("Space"));
  // Every default is a usable key, and no two actions share one.
  for (const QString& key : kDefaults) {
    EXPECT_TRUE(parseKeyText(key).has_value()) << key.toStdString();
    EXPECT_EQ(kDefaults.count(key), 1) << key.toStdString();
  }
  // store() writes every action's key, changed or not, under the action number as the entry name.
  page.store();
  for (int n = 1; n <= kActionCount; ++n) EXPECT_EQ(stored(n), kDefaults.at(n - 1)) << n;
}

TEST_F(KeyboardPageTest, RowsShowNumberNameAndKey) {
  // The setting is written before load(), and rows 27 and 30 expect labels with a number prefix.
  // Row 67 shows literal text with no language line.
  settings::write(sk::normal_set::AltLeftRight, 90);
  page.load();
  struct Row {
    int action;
    const char* label;
    const char* key;
  };
  // A label is the two-digit action number, a colon, five spaces and the text, and rows are
  // zero-based.
  for (const Row& r :
       {Row{1, "01:     L4", "Space"}, Row{4, "04:     L81/4 X", "Ctrl+1"},
        Row{19, "19:     L932 X", "Alt+7"}, Row{23, "23:     05-L14 L8", "Left"},
        Row{26, "26:     30-L14 L9", "Ctrl+Right"}, Row{27, "27:     01-L15 L8", "Alt+Left"},
        Row{30, "30:     10-L15 L9", "Shift+Right"}, Row{67, "67:     4 : 3", "Shift+F2"},
        Row{89, "89:     L168", "Ctrl+E"}}) {
    EXPECT_EQ(page.rowLabel(r.action - 1), QString::fromUtf8(r.label));
    EXPECT_EQ(page.rowKey(r.action - 1), QString::fromUtf8(r.key));
  }
  // Row 89 lies past the last action and gives an empty label.
  EXPECT_TRUE(page.rowLabel(89).isEmpty());
}

TEST_F(KeyboardPageTest, KeyHeldByAnotherActionIsRefusedWithWarning) {
  page.load();
  // Row 0 is selected, and Ctrl+Space is action 2's default.
  const CaptureResult r = page.captureKey(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(r.outcome, CaptureResult::Outcome::Conflict);
  EXPECT_EQ(r.conflictingAction, 2);
  EXPECT_EQ(r.warningCaption, QStringLiteral("KorvaneDVD Orlith"));
  // The warning quotes the holder's line L5, then adds line L276 and the key text.
  EXPECT_EQ(r.warningText, QStringLiteral("\"L5\" L276 Ctrl+Space"));
  // A refused key changes neither the field nor any working key.
  EXPECT_EQ(page.fieldText(), QStringLiteral("Space"));
  EXPECT_EQ(page.workingKeys(), kDefaults);
}

TEST_F(KeyboardPageTest, CapturedKeyIsAssignedAndStoredOnOk) {
  page.load();
  page.selectRow(44);  // action 45, speed down, "Num -"
  EXPECT_EQ(page.fieldText(), QStringLiteral("Num -"));
  // Its own key is no conflict.
  EXPECT_EQ(page.captureKey(Qt::Key_Minus, Qt::KeypadModifier).outcome,
            CaptureResult::Outcome::Assigned);

  page.selectRow(0);
  // A lone modifier changes nothing.
  EXPECT_EQ(page.captureKey(Qt::Key_Control, Qt::ControlModifier).outcome,
            CaptureResult::Outcome::Ignored);
  // Ignored leaves the field showing action 1's key.
  EXPECT_EQ(page.fieldText(), QStringLiteral("Space"));

  // Shift+Alt+P is named "Alt+P", following the same rule the key field applies to every capture.
  EXPECT_EQ(page.captureKey(Qt::Key_P, Qt::ShiftModifier | Qt::AltModifier).outcome,
            CaptureResult::Outcome::Assigned);
  EXPECT_EQ(page.fieldText(), QStringLiteral("Alt+P"));
  EXPECT_EQ(page.rowKey(0), QStringLiteral("Alt+P"));
  EXPECT_EQ(stored(1), QStringLiteral("<none>"));  // nothing written before OK
  page.store();
  EXPECT_EQ(stored(1), QStringLiteral("Alt+P"));

  // The key freed by action 1 can now be taken by another action.
  page.selectRow(2);
  // The conflict check uses the working keys, so the Space that action 1 gave up is free for
  // action 3.
  EXPECT_EQ(page.captureKey(Qt::Key_Space, {}).outcome, CaptureResult::Outcome::Assigned);
}

// F9 and F10 are stored before load(), so the page starts from the file rather than the defaults.
TEST_F(KeyboardPageTest, RestoreCurrentAndRestoreAll) {
  writeActionKey(*findAction(1), QStringLiteral("F9"), settings::shortcutStore());
  writeActionKey(*findAction(2), QStringLiteral("F10"), settings::shortcutStore());
  page.load();
  EXPECT_EQ(page.fieldText(), QStringLiteral("F9"));

  page.selectRow(1);
  // Restoring only the selected row returns action 2 to Ctrl+Space, while row 0 keeps F9.
  page.restoreSelectedDefault();
  EXPECT_EQ(page.fieldText(), QStringLiteral("Ctrl+Space"));
  EXPECT_EQ(page.rowKey(0), QStringLiteral("F9"));

  page.restoreAllDefaults();
  EXPECT_EQ(page.workingKeys(), kDefaults);
  // Cancel: nothing stored, the file keeps its keys.
  EXPECT_EQ(stored(1), QStringLiteral("F9"));
  EXPECT_EQ(stored(2), QStringLiteral("F10"));
  // OK after restoring all: the defaults replace the stored keys.
  page.store();
  EXPECT_EQ(stored(1), QStringLiteral("Space"));
  EXPECT_EQ(stored(2), QStringLiteral("Ctrl+Space"));
}

TEST_F(KeyboardPageTest, StoredKeysSurviveClosingTheShortcutFile) {
  // A private file lets the test close it and reopen the same path.
  const QString dir = test::makeTempFolder(QStringLiteral("keys"));
  settings::TypedStore file(dir + QStringLiteral("/ShortCutInf.ini"));
  file.eraseSection(QStringLiteral("ShortCut"));
  {
    KeyboardPage editor(line, file);
    editor.load();
    // Row 85 is action 86, whose default Ctrl+C is replaced by Ctrl+F11.
    editor.selectRow(85);
    editor.captureKey(Qt::Key_F11, Qt::ControlModifier);
    editor.store();
    // close() must succeed before a second store reads the same path.
    ASSERT_TRUE(file.close());
  }
  settings::TypedStore reopened(file.filePath());
  KeyboardPage editor(line, reopened);
  editor.load();
  EXPECT_EQ(editor.rowKey(85), QStringLiteral("Ctrl+F11"));
  // Row 84 (action 85) was never captured yet reads Ctrl+F, because store() wrote every key.
  EXPECT_EQ(editor.rowKey(84), QStringLiteral("Ctrl+F"));
}

}  // namespace
}  // namespace kv::input
