// Applying the keys and dispatching hot keys, through the window-local hot-key service, the
// command registry and the real settings stores.
#include "input/HotKeyNotes.h"
#include "input/HotKeys.h"
#include "input/LocalHotKeyService.h"
#include "input/ShortcutFile.h"

#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kv::input {
namespace {

namespace sk = settings::keys;

// The player's commands as the registry holds them: every control an action names runs a
// command that records the control and the argument it ran with; `enabled` is what the
// control-state rules leave enabled.
class RecordingPlayer {
 public:
  RecordingPlayer() {
    QStringList controls;
    for (const ActionDef& action : actionTable())
      controls << QString::fromLatin1(action.effect.command.data(),
                                      qsizetype(action.effect.command.size()));
    for (const QString& control : controls)
      commands.add(control, {control}, [this, control](int argument) {
        log.push_back(control.toStdString() + " " + std::to_string(argument));
      });
    commands.setEnabledByRules(
        [this](const QString& name) { return enabled.count(name.toStdString()) > 0; });
  }

  CommandRegistry commands;
  std::set<std::string, std::less<>> enabled;
  std::vector<std::string> log;
};

class HotKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    settings::shortcutStore().eraseSection(QStringLiteral("ShortCut"));
    for (const char* section : {"StartSet", "NormalSet", "Video Effects"})
      settings::mainSettings().eraseSection(QString::fromLatin1(section));
  }

  quint16 idFor(int key, Qt::KeyboardModifiers mods = {}) const {
    return service.identifierFor(key, mods);
  }
  // Presses a key the way the service reports it.
  int press(int key, Qt::KeyboardModifiers mods = {}) {
    return hotKeys.onHotKeyPressed(key, idFor(key, mods));
  }
  void storeKey(int action, const char* text) {
    writeActionKey(*findAction(action), QString::fromUtf8(text), settings::shortcutStore());
  }

  LocalHotKeyService service;
  RecordingPlayer player;
  std::map<std::string, std::optional<KeyCombo>> menuShortcuts;
  HotKeys hotKeys{service, player.commands};
  QMetaObject::Connection shortcuts =
      QObject::connect(&hotKeys, &HotKeys::menuKeyChanged,
                       [this](const QString& item, const std::optional<KeyCombo>& key) {
                         menuShortcuts[item.toStdString()] = key;
                       });
};

TEST_F(HotKeysTest, FirstStartRegistersAllDefaultsAndSetsMenuShortcuts) {
  hotKeys.applyKeys();
  std::set<quint16> ids;
  for (int n = 1; n <= kActionCount; ++n) {
    EXPECT_NE(hotKeys.identifier(n), 0) << "action " << n;
    ids.insert(hotKeys.identifier(n));
  }
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kActionCount)) << "identifiers must be unique";
  EXPECT_EQ(service.registeredCount(), kActionCount);

  EXPECT_EQ(menuShortcuts.at("Play1"), (KeyCombo{Qt::Key_Space, {}}));
  // Both copies of a command get the key.
  EXPECT_EQ(menuShortcuts.at("RootMenu1"), (KeyCombo{Qt::Key_1, Qt::ShiftModifier}));
  EXPECT_EQ(menuShortcuts.at("RootMenu2"), menuShortcuts.at("RootMenu1"));
  EXPECT_EQ(menuShortcuts.at("SpeedUp"), (KeyCombo{Qt::Key_Plus, Qt::KeypadModifier}));

  EXPECT_EQ(idFor(Qt::Key_Space), hotKeys.identifier(1));
  EXPECT_EQ(idFor(Qt::Key_Exclam, Qt::ShiftModifier), hotKeys.identifier(48));
}

TEST_F(HotKeysTest, UseShortCutOffTouchesNothing) {
  hotKeys.applyKeys();
  hotKeys.suspend();
  menuShortcuts.clear();
  settings::write(sk::start_set::UseShortCut, false);
  hotKeys.applyKeys();
  EXPECT_TRUE(menuShortcuts.empty());
  EXPECT_EQ(service.registeredCount(), 0);  // suspended keys stay suspended

  settings::write(sk::start_set::UseShortCut, true);
  hotKeys.applyKeys();
  EXPECT_EQ(service.registeredCount(), kActionCount);
}

TEST_F(HotKeysTest, KeysOffFreesKeysThatWereApplied) {
  hotKeys.applyKeys();
  ASSERT_EQ(hotKeys.state(), HotKeyState::Applied);
  settings::write(sk::start_set::UseShortCut, false);
  hotKeys.applyKeys();
  EXPECT_EQ(hotKeys.state(), HotKeyState::Off);
  EXPECT_EQ(service.registeredCount(), 0);
  EXPECT_EQ(hotKeys.identifier(1), 0);
}

// The notification area and a key-capturing dialog both hold the keys: an apply in between (the
// options dialog closing) and the dialog's release leave them free until the tray lets go.
TEST_F(HotKeysTest, HeldKeysStayFreeUntilTheLastRelease) {
  hotKeys.applyKeys();
  hotKeys.hold();  // to the tray
  EXPECT_EQ(hotKeys.state(), HotKeyState::Suspended);
  EXPECT_EQ(service.registeredCount(), 0);
  hotKeys.hold();  // a dialog shown meanwhile
  menuShortcuts.clear();
  hotKeys.applyKeys();
  EXPECT_FALSE(menuShortcuts.empty());  // the menus take the keys all the same
  EXPECT_EQ(service.registeredCount(), 0);
  hotKeys.release();
  EXPECT_EQ(service.registeredCount(), 0);
  EXPECT_EQ(hotKeys.state(), HotKeyState::Suspended);
  hotKeys.release();  // restored
  EXPECT_EQ(hotKeys.state(), HotKeyState::Applied);
  EXPECT_EQ(service.registeredCount(), kActionCount);
  hotKeys.release();  // one too many changes nothing
  EXPECT_EQ(service.registeredCount(), kActionCount);
}

// A service on which another program holds some combinations.
class PartlyHeldService : public LocalHotKeyService {
 public:
  quint16 registerHotKey(const KeyCombo& combo) override {
    return std::find(held.begin(), held.end(), combo) != held.end()
               ? 0
               : LocalHotKeyService::registerHotKey(combo);
  }
  bool systemWide() const override { return true; }
  std::vector<KeyCombo> held;
};

TEST_F(HotKeysTest, KeysHeldElsewhereAreNamedInTheNoteInTheInterfacesLanguage) {
  PartlyHeldService system;
  system.held = {{Qt::Key_O, Qt::ControlModifier}, {Qt::Key_Left, {}}};
  storeKey(3, "Left");  // ours twice: only the first holder counts as refused
  int changes = 0;
  QObject::connect(&hotKeys, &HotKeys::notesChanged, [&changes] { ++changes; });
  hotKeys.setNoteLanguage([](int line) { return QStringLiteral("L%1").arg(line); },
                          [] { return QStringLiteral("en"); });
  hotKeys.setService(system);
  hotKeys.applyKeys();
  EXPECT_EQ(hotKeys.refusedActions(), (QList<int>{3, 80}));
  EXPECT_GE(changes, 2);
  EXPECT_EQ(hotKeys.serviceNote(),
            hotKeyNoteTexts(u"en").heldElsewhere + QStringLiteral("\nL6: Left\nL149: Ctrl+O"));
  EXPECT_NE(hotKeys.identifier(24), 0);  // the other keys work

  hotKeys.setNoteLanguage([](int line) { return QStringLiteral("L%1").arg(line); },
                          [] { return QStringLiteral("zh_TW"); });
  EXPECT_TRUE(hotKeys.serviceNote().startsWith(hotKeyNoteTexts(u"zh_TW").heldElsewhere));

  // Nothing held: nothing to say on a system-wide service; the window-local one says its reach.
  system.held.clear();
  changes = 0;
  hotKeys.applyKeys();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(hotKeys.serviceNote().isEmpty());
  hotKeys.setService(service);
  EXPECT_EQ(hotKeys.serviceNote(), hotKeyNoteTexts(u"zh_TW").windowOnly);
  // The keys moved with the service (Left once: actions 3 and 23 share it).
  EXPECT_EQ(service.registeredCount(), kActionCount - 1);
}

TEST_F(HotKeysTest, SuspendFreesKeysAndApplyTakesThemBack) {
  hotKeys.applyKeys();
  hotKeys.suspend();
  EXPECT_EQ(idFor(Qt::Key_Space), 0);
  player.enabled = {"Play1"};
  EXPECT_EQ(press(Qt::Key_Space), 0);
  EXPECT_TRUE(player.log.empty());
  hotKeys.applyKeys();
  EXPECT_EQ(press(Qt::Key_Space), 1);
}

TEST_F(HotKeysTest, SharedOrBrokenKeysLeaveLaterActionsWithoutHotKey) {
  storeKey(2, "Space");         // same key as action 1
  storeKey(3, "Ctrl+Nothing");  // does not parse
  storeKey(4, "");
  hotKeys.applyKeys();
  EXPECT_NE(hotKeys.identifier(1), 0);
  EXPECT_EQ(hotKeys.identifier(2), 0);
  EXPECT_EQ(menuShortcuts.at("Stop1"), (KeyCombo{Qt::Key_Space, {}}));  // still shown
  EXPECT_EQ(hotKeys.identifier(3), 0);
  EXPECT_FALSE(menuShortcuts.at("Step1").has_value());
  EXPECT_EQ(hotKeys.identifier(4), 0);
  EXPECT_FALSE(menuShortcuts.at("N14X2").has_value());

  player.enabled = {"Play1", "Stop1"};
  EXPECT_EQ(press(Qt::Key_Space), 1);
  EXPECT_EQ(player.log, std::vector<std::string>{"Play1 0"});
}

TEST_F(HotKeysTest, UnknownIdentifiersAreIgnored) {
  hotKeys.applyKeys();
  player.enabled = {"Play1"};
  EXPECT_EQ(hotKeys.onHotKeyPressed(0, 0), 0);
  EXPECT_EQ(hotKeys.onHotKeyPressed(0, 0xFFFF), 0);
  EXPECT_TRUE(player.log.empty());
}

struct DispatchCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  std::set<std::string, std::less<>> enabled;
  std::vector<std::string> expected;
};

TEST_F(HotKeysTest, PressedKeysRunTheirActionWhenAvailable) {
  settings::write(sk::normal_set::LeftRight, 7);
  const std::set<std::string, std::less<>> seekable{"SpecifiedTime1"};
  // Each key runs the command of its menu item with the item's Tag (a rate's tag is the rate
  // times ten, a mark's 1..3, SpeedUp's 3, an aspect item's the mode plus one); the jump keys
  // pass the configured step, read at the press.
  const DispatchCase cases[] = {
      {"play", Qt::Key_Space, {}, {"Play1"}, {"Play1 0"}},
      {"play disabled", Qt::Key_Space, {}, {}, {}},
      {"rate backward", Qt::Key_1, Qt::ControlModifier, {"FastBackward1"}, {"N14X2 2"}},
      {"rate 1x is play", Qt::Key_0, Qt::AltModifier, {"FastForward1"}, {"Play1 0"}},
      {"rate forward", Qt::Key_7, Qt::AltModifier, {"FastForward1"}, {"N32X1 320"}},
      {"jump back stored step", Qt::Key_Left, {}, seekable, {"Backward_5 -7"}},
      {"jump forward default step",
       Qt::Key_Right,
       Qt::ShiftModifier,
       seekable,
       {"Forward_10S 600"}},
      {"jump needs seeking", Qt::Key_Right, {}, {}, {}},
      {"to start", Qt::Key_Home, Qt::ControlModifier, seekable, {"PositionA 1"}},
      {"to middle", Qt::Key_Delete, Qt::ControlModifier, seekable, {"PositionB 2"}},
      {"to end", Qt::Key_End, Qt::ControlModifier, seekable, {"PositionC 3"}},
      {"speed up", Qt::Key_Plus, Qt::KeypadModifier, {"PlaybackSpeed1"}, {"SpeedUp 3"}},
      {"aspect 16:9", Qt::Key_F3, Qt::ShiftModifier, {}, {"AR3 3"}},
      {"custom aspect", Qt::Key_F6, Qt::ShiftModifier, {}, {"AR6 6"}},
      // Both conditions must hold, and there is no fall-through to another action.
      {"subtitle menu", Qt::Key_4, Qt::ShiftModifier, {"DVDMenu1"}, {}},
      {"bookmark without chapters",
       Qt::Key_A,
       {},
       {"Bookmark1", "AddBookmark1"},
       {"AddBookmark1 0"}},
      {"always available", Qt::Key_E, Qt::ControlModifier, {}, {"Exit1 0"}},
  };
  hotKeys.applyKeys();
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    player.log.clear();
    player.enabled = c.enabled;
    ASSERT_NE(idFor(c.key, c.modifiers), 0);
    press(c.key, c.modifiers);
    EXPECT_EQ(player.log, c.expected);
  }
}

// Menus look their key up by item name: an item must lead back to exactly one action.
TEST(ActionRegistry, EveryMenuItemLeadsBackToItsAction) {
  std::set<std::string_view> seen;
  for (const ActionDef& action : actionTable()) {
    for (std::string_view item : action.menuItems) {
      if (item.empty()) continue;
      EXPECT_TRUE(seen.insert(item).second) << item << " is given two keys";
      EXPECT_EQ(findActionByMenuItem(item), &action) << item;
    }
  }
  EXPECT_EQ(findActionByMenuItem("NoSuchItem"), nullptr);
  EXPECT_EQ(findAction(0), nullptr);
  EXPECT_EQ(findAction(90), nullptr);
}

TEST(LocalHotKeys, IdentifiersAreUniqueAndCombinationsTakenOnce) {
  LocalHotKeyService service;
  const quint16 a = service.registerHotKey({Qt::Key_A, Qt::ControlModifier});
  const quint16 b = service.registerHotKey({Qt::Key_A, {}});
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(service.registerHotKey({Qt::Key_A, Qt::ControlModifier}), 0);
  EXPECT_EQ(service.identifierFor(Qt::Key_A, Qt::ControlModifier), a);
  EXPECT_EQ(service.identifierFor(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier), 0);
  service.unregisterAll();
  EXPECT_EQ(service.identifierFor(Qt::Key_A, Qt::ControlModifier), 0);
  EXPECT_NE(service.registerHotKey({Qt::Key_A, Qt::ControlModifier}), 0);
}

TEST_F(HotKeysTest, ControlPanelTextsComeFromNamedKeysAndAreNeverWritten) {
  settings::shortcutStore().writeString(QStringLiteral("ShortCut"), QStringLiteral("Repeat5"),
                                        QStringLiteral("Ctrl+Q"));
  std::vector<QString> texts;
  for (const NamedShortcut& named : kControlPanelShortcuts)
    texts.push_back(readNamedShortcut(named, settings::shortcutStore()));
  EXPECT_EQ(texts.front(), QStringLiteral("F1"));
  EXPECT_EQ(texts[4], QStringLiteral("Ctrl+Q"));
  EXPECT_EQ(texts[12], QStringLiteral("["));
  EXPECT_EQ(texts.back(), QStringLiteral("Shift+F6"));
  // The control panel mirrors actions 34-44, 60-65 and 66-71: same default keys.
  const int mirrored[] = {34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 60,
                          61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};
  for (std::size_t i = 0; i < std::size(mirrored); ++i)
    EXPECT_EQ(kControlPanelShortcuts[i].defaultText, findAction(mirrored[i])->defaultKey)
        << kControlPanelShortcuts[i].key;
}

}  // namespace
}  // namespace kv::input
