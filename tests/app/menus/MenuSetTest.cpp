// The menus of the main window and the control panel: the table's consistency, the names other
// areas rely on, captions from the real language packs, the order of the rate menus, copies
// that share one command and one set of marks, shortcut texts and unwired commands.

#include "app/menus/MenuSet.h"
#include "input/ActionTable.h"
#include "input/HotKeys.h"
#include "input/MenuTable.h"
#include "input/ShortcutFile.h"
#include "lang/JumpCaptions.h"
#include "lang/LanguageController.h"
#include "lang/PackCatalog.h"
#include "lang/widgets/LanguageMenus.h"
#include "settings/TypedStore.h"
#include "status/ControlStateRules.h"

#include <QAction>
#include <QApplication>

#include <QMenu>
#include <QWidget>
#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kv::app {
namespace {

// Builds the QString from the view's pointer and length rather than assuming a terminating null,
// reading the bytes as UTF-8; table names and key texts reach Qt through this.
QString q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The top-level menu a row sits in.
const MenuRow* topLevel(const MenuRow* row) {
  while (row && !row->parent.empty()) row = findMenuRow(row->parent);
  // Climbs parent names until a row with no parent; if a parent name has no row, findMenuRow's
  // null ends the loop and null is returned.
  return row;
}

// One pass in table order: `seen` catches duplicate names and also proves each item's parent was
// listed earlier, so a row that names a later parent fails here.
TEST(MenuTable, IsConsistent) {
  std::set<std::string> seen;
  for (const MenuRow& row : menuTable()) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(row.name.empty());
    EXPECT_TRUE(seen.insert(row.name).second) << "duplicate name";
    if (row.kind == ItemKind::Menu) {
      EXPECT_TRUE(row.parent.empty());
    } else {
      // Parents come first and are menus.
      ASSERT_TRUE(seen.contains(row.parent)) << "parent " << row.parent;
      // Only reached after the ASSERT above has found the parent among earlier rows, so the lookup
      // returns a row.
      EXPECT_TRUE(findMenuRow(row.parent)->isMenu());
    }
    if (row.kind == ItemKind::Radio) EXPECT_FALSE(row.group.empty());
    // Twins point one way, from a copy to a main-menu item that has no twin of its own.
    if (!row.twin.empty()) {
      const MenuRow* twin = findMenuRow(row.twin);
      ASSERT_NE(twin, nullptr) << "twin " << row.twin;
      EXPECT_EQ(topLevel(twin)->name, menus::Main) << "a twin is a main-menu item";
      EXPECT_TRUE(twin->twin.empty());
      // A top-level Menu and a Submenu count as the same kind, so a copy that is a whole menu may
      // twin a submenu of the main menu.
      EXPECT_EQ(twin->kind == ItemKind::Menu ? ItemKind::Submenu : twin->kind,
                row.kind == ItemKind::Menu ? ItemKind::Submenu : row.kind);
    }
    // Menus and separators carry no caption; every other kind must name where its caption comes
    // from, and none may name one it does not use.
    const bool captioned = row.kind != ItemKind::Menu && row.kind != ItemKind::Separator;
    EXPECT_EQ(row.caption != CaptionSource::None, captioned);
  }
}

// The control panel's copies are found by the names they are known by; a name shared with a
// main-window item gets the prefix "Panel".
TEST(MenuTable, ControlPanelCopiesAreNamedByOneRule) {
  // Known name to panel item name; an empty value means no control-panel copy exists, as for
  // Play1, RootMenu2 and an unknown name.
  const std::map<std::string_view, std::string_view> cases{
      {"RepeatOff", "RepeatOff"},
      {"LearningMode20Seconds", "LearningMode20Seconds"},
      {"AudioPreset_1", "PanelAudioPreset_1"},
      {"AudioPreset_20", "PanelAudioPreset_20"},
      {"AudioOutMode_9", "AudioOutMode_9"},
      {"VolumeUp1", "PanelVolumeUp1"},
      {"Mute1", "PanelMute1"},
      {"AR1", "PanelAR1"},
      {"VideoPreset_9", "PanelVideoPreset_9"},
      {"DigitalZoomOff", "DigitalZoomOff"},
      {"SkinThemes1", "SkinThemes1"},
      {"N70", "N70"},
      {"Language1", "PanelLanguage1"},
      {"Play1", ""},
      {"RootMenu2", ""},
      {"NoSuchItem", ""}};
  for (const auto& [known, expected] : cases) EXPECT_EQ(panelItemName(known), expected) << known;

  // Every copy the shortcut file names for the control panel exists there.
  for (const input::NamedShortcut& named : input::kControlPanelShortcuts) {
    // Each shortcut the file keeps for the control panel must resolve to a panel item, and that
    // item must be a copy with a twin.
    const std::string name = panelItemName(named.command);
    ASSERT_FALSE(name.empty()) << named.command;
    EXPECT_FALSE(findMenuRow(name)->twin.empty()) << name;
  }
}

// Members initialise in declaration order, so `app_` creates the QApplication before `owner` and
// the menus are built; moving it below them would build widgets with no application.
class MenuSetTest : public ::testing::Test {
 protected:
  static QApplication& ensureApp() { return kv::test::guiApp(); }

  QApplication& app_ = ensureApp();
  QWidget owner;
  MenuSet menus{&owner};

  // A missing item records a non-fatal failure naming it and still returns null, so the test goes
  // on.
  QAction* item(const char* name) {
    QAction* a = owner.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
};

// Every name MenuSet reports must be an object name under the owner, giving the same action as
// `action()`, and for menu rows the same QMenu as `menu()`.
TEST_F(MenuSetTest, EveryItemIsFoundByNameFromTheOwner) {
  for (const QString& name : menus.itemNames()) {
    QAction* a = owner.findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    EXPECT_EQ(a, menus.action(name));
    if (findMenuRow(name.toStdString())->isMenu())
      EXPECT_EQ(owner.findChild<QMenu*>(name), menus.menu(name)) << name.toStdString();
  }
  EXPECT_EQ(menus.mainMenu()->objectName(), "MainMenu");
  // A submenu's menu action is parented to the submenu itself, while the submenu is parented to
  // the main menu.
  EXPECT_EQ(menus.menu("GoTo1")->menuAction()->parent(), menus.menu("GoTo1"));
  EXPECT_TRUE(menus.menu("GoTo1")->parent() == menus.mainMenu());
}

// The control-state refresh and the hot keys address menu items by name: each must exist.
TEST_F(MenuSetTest, ItemsNamedByTheControlStatesAndTheActionTableExist) {
  // Widgets of the main window that the refresh also addresses; they are not menu items.
  const std::set<QString> windowControls{
      "Image1",         "VrMatrix1",           "CnAAText1",
      "VideoTrackBar5", "spSkinSpeedButton02", "spSkinSpeedButton05",
      "spSkinSwitch1"};
  // Names from both a DVD and a media-file state are gathered, so controls that appear for only
  // one source are checked too.
  std::set<QString> named;
  for (media::SourceKind kind : {media::SourceKind::DvdDisc, media::SourceKind::MediaFile}) {
    playback::PlayerState state;
    state.sourceKind = kind;
    state.playState = playback::PlayState::Playing;
    for (const status::ControlState& c :
         status::computeControlStates(state, status::ControlInputs{}).controls)
      if (c.surface == status::ControlSurface::MainWindow) named.insert(c.name);
  }
  // Keeps the loop below from passing while checking nothing: the states must name more than the
  // window widgets alone.
  ASSERT_GT(named.size(), windowControls.size());
  for (const QString& name : named)
    if (!windowControls.contains(name))
      EXPECT_NE(menus.action(name), nullptr) << name.toStdString();

  // Every name the action table uses, as a menu item, an availability condition or a command
  // target, must resolve through `action()`.
  for (const input::ActionDef& a : input::actionTable()) {
    for (std::string_view n : a.menuItems)
      if (!n.empty()) EXPECT_NE(menus.action(q(n)), nullptr) << a.number << " " << n;
    for (std::string_view n : a.availableWhen)
      if (!n.empty()) EXPECT_NE(menus.action(q(n)), nullptr) << a.number << " " << n;
    if (a.effect.kind == input::EffectKind::Command)
      EXPECT_NE(menus.action(q(a.effect.command)), nullptr) << a.number;
  }
}

struct CaptionCase {
  const char* item;
  // Pack line number of the caption; for -1 the expected text is `english` whatever pack is
  // applied.
  int line;            // -1: a fixed text, the same in every pack
  // Padding the caption rule puts around the pack line; `after` is the same on the other side.
  const char* before;  // spaces the rule adds
  const char* after;
  const char* english;
};

// Captions of sample items, from pack 0 and from the shipped English pack.
TEST_F(MenuSetTest, CaptionsComeFromThePackWithTheSpacingRules) {
  const CaptionCase cases[] = {
      {"Play1", 4, "", "", "Play / Pause"},
      {"RepeatOff", 21, "", "", "Repeat Off"},  // the control panel's copy
      {"SubArrange_1", 51, "   ", "   ", "   Align Left   "},
      {"Delete1", 256, "", "   ", "Delete   "},
      {"Save1", 254, "", "   ", "Save   "},
      {"InternetRadioTV2", 151, "", "", "Internet Radio && TV"},
      {"PanelAudioPreset_3", 78, "", "", "Club"},
      {"AudioOutMode_1", 97, "", "", "2 Speakers Stereo"},
      {"SubEffect_2", 387, "", "", "Use outline effect"},
      {"N115", 434, "", "", "Anti-aliasing"},
      {"PanelLanguage1", 399, "", "", "Language"},
      {"RestoreMainForm", 430, "", "", "Restore Main Window"},
      {"AR2", -1, "", "", "4 : 3"},
      {"N8X2", -1, "", "", "    8 X     "},
      {"N8X1", -1, "", "", "    8 X    "},
      {"Zoom10X1", -1, "", "", "10 X"},
  };

  // Real packs from the default folders; the English pack must have an id at or past the built-in
  // count, that is, be one loaded from disk.
  const lang::PackCatalog catalog =
      lang::PackCatalog::withFolders(lang::PackCatalog::defaultFolders());
  // Keeps the last id whose name is English.
  int englishId = -1;
  for (int id = 0; id < catalog.count(); ++id)
    if (catalog.name(id) == "English") englishId = id;
  ASSERT_GE(englishId, lang::kBuiltInPackCount) << "the English pack is shipped";
  const std::optional<lang::LanguagePack> pack0 = catalog.load(0);
  const std::optional<lang::LanguagePack> english = catalog.load(englishId);
  ASSERT_TRUE(pack0 && english);

  menus.applyTexts([&](int n) { return pack0->line(n); });
  for (const CaptionCase& c : cases) {
    const QString expected =
        c.line < 0 ? QString::fromUtf8(c.english) : c.before + pack0->line(c.line) + c.after;
    EXPECT_EQ(item(c.item)->text(), expected) << c.item;
  }
  EXPECT_EQ(item("Play1")->text(), QString::fromUtf8("播放/暂停"));

  // With the English pack every case must equal its `english` column, padding included.
  menus.applyTexts([&](int n) { return english->line(n); });
  for (const CaptionCase& c : cases) EXPECT_EQ(item(c.item)->text(), c.english) << c.item;
  // "&&" is a literal ampersand on screen.
  EXPECT_EQ(item("InternetRadioTV1")->iconText(), "Internet Radio & TV");
  // Menus take their caption as a title rather than as item text.
  EXPECT_EQ(menus.menu("Subtitle1")->title(), "Subtitles");
}

// Before any steps are applied, Backward_1S carries -60.
TEST_F(MenuSetTest, JumpCommandsTakeCaptionAndOffsetFromTheSteps) {
  const std::optional<lang::LanguagePack> pack0 = lang::PackCatalog().load(0);
  ASSERT_TRUE(pack0);
  EXPECT_EQ(menus.tag("Backward_1S"), -60);
  // Four steps; after applying them Backward_1S and Forward_1S carry -90 and 90, the third step,
  // and their captions follow the first two steps.
  menus.applyJumpCaptions(lang::buildJumpCommands({5, 30, 90, 600}, *pack0));
  EXPECT_EQ(item("Backward_5")->text(), QString::fromUtf8("05-秒 之前"));
  EXPECT_EQ(item("Forward_10S")->text(), QString::fromUtf8("10-分 之后"));
  EXPECT_EQ(menus.tag("Backward_1S"), -90);
  EXPECT_EQ(menus.tag("Forward_1S"), 90);
}

// The children of a menu as "name tag" rows, separators as "-".
std::vector<std::string> layout(const QMenu* menu) {
  // Separators become "-", other actions their object name and the integer in data(), e.g. "N8X2
  // 80".
  std::vector<std::string> rows;
  for (const QAction* a : menu->actions())
    rows.push_back(a->isSeparator()
                       ? "-"
                       : a->objectName().toStdString() + " " + std::to_string(a->data().toInt()));
  return rows;
}

// Tags are read from each action's data: 0 marks the 1 X entries, 2 and 5 the slow ones, and the
// speed menu counts up in hundreds from 200.
TEST_F(MenuSetTest, FastScanAndSpeedMenusKeepTheirOrderTagsAndSeparators) {
  const std::vector<std::string> backward{"N14X2 2",   "N12X2 5",  "-",       "N1X2 0",
                                          "-",         "N2X2 20",  "N4X2 40", "N8X2 80",
                                          "N16X2 160", "N32X2 320"};
  const std::vector<std::string> forward{"N14X1 2", "N12X1 5", "-",       "N1X1 0",    "-",
                                         "N2X1 20", "N4X1 40", "N8X1 80", "N16X1 160", "N32X1 320"};
  const std::vector<std::string> speed{
      "SpeedDown 1", "NormalSpeed 2", "SpeedUp 3",  "-",          "N02X1 200",
      "N03X1 300",   "N04X1 400",     "N05X1 500",  "N06X1 600",  "N07X1 700",
      "N08X1 800",   "N09X1 900",     "-",          "N16 1000",   "-",
      "N110 1100",   "N15X1 1200",    "N111 1300",  "N20X1 1400", "N112 1500",
      "N16X3 1600",  "N113 1700",     "N18X1 1800", "N114 1900",  "N20X2 2000"};
  EXPECT_EQ(layout(menus.menu("FastBackward1")), backward);
  EXPECT_EQ(layout(menus.menu("FastForward1")), forward);
  EXPECT_EQ(layout(menus.menu("PlaybackSpeed1")), speed);

  // One radio group per submenu: the two "1 X" items are checked together while playing.
  menus.setChecked("N1X1", true);
  // Both 1 X items stay ticked at once because each submenu has its own radio group.
  menus.setChecked("N1X2", true);
  EXPECT_TRUE(item("N1X1")->isChecked() && item("N1X2")->isChecked());
  // Normal speed ("N16", tag 1000) is ticked initially; choosing another speed in the same group
  // unticks it.
  EXPECT_TRUE(item("N16")->isChecked()) << "normal speed is ticked at start";
  item("N05X1")->trigger();
  EXPECT_FALSE(item("N16")->isChecked());
}

// Initial state: the OSD item and both repeat-off copies are ticked, A-B items start disabled, and
// the restore and favourites items start hidden.
TEST_F(MenuSetTest, InitialMarksAndStates) {
  EXPECT_TRUE(item("OSDonoff1")->isChecked());
  EXPECT_TRUE(item("RepeatOff1")->isChecked() && item("RepeatOff")->isChecked());
  for (const char* disabled : {"ABRepeat1", "ABRepeat", "SetB1", "SetB", "ClearABPoint",
                               "VideoWindow_4", "VideoWindow_12"})
    EXPECT_FALSE(item(disabled)->isEnabled()) << disabled;
  EXPECT_FALSE(item("RestoreMainForm")->isVisible());
  EXPECT_FALSE(item("Favorites_1")->isVisible());
  EXPECT_FALSE(item("Favorites2_1")->isVisible());
  // The source menus hold their 8 fixed items before the drives.
  EXPECT_EQ(menus.menu("SelectSource1")->actions().size(), 8);
  // Both source menus hold the same eight fixed items, the control panel's copy included.
  EXPECT_EQ(menus.menu("SelectSource2")->actions().size(), 8);
  EXPECT_EQ(menus.menu("Subtitle1")->actions().size(), 10);
}

// The commandTriggered signals received.
struct Emitted {
  QString command;
  int tag;
  QAction* source;
};

// The spy records each commandTriggered emission as command, tag and sending action.
TEST_F(MenuSetTest, ChoosingACopyTicksItsTwinsAndRunsTheMainCommand) {
  std::vector<Emitted> spy;
  QObject::connect(&menus, &MenuSet::commandTriggered, [&](const QString& c, int t, QAction* a) {
    spy.push_back({c, t, a});
  });

  // Clicking the panel copy ticks its main twin and unticks both repeat-off items, since copies
  // share one set of marks.
  item("RepeatTitle")->trigger();  // the control panel's copy
  EXPECT_TRUE(item("RepeatTitle1")->isChecked());
  EXPECT_FALSE(item("RepeatOff1")->isChecked());
  EXPECT_FALSE(item("RepeatOff")->isChecked());
  ASSERT_EQ(spy.size(), 1u);
  // One emission, named after the main-menu command even though the click came from the copy,
  // which is still reported as the source.
  EXPECT_EQ(spy[0].command, "RepeatTitle1");
  EXPECT_EQ(spy[0].source, item("RepeatTitle"));

  item("AudioPreset_5")->trigger();  // and the other way round
  EXPECT_TRUE(item("PanelAudioPreset_5")->isChecked());

  // Commands with their Tags, resolved to the main-menu item.
  const std::vector<std::tuple<const char*, const char*, int>> commands{
      {"RootMenu2", "RootMenu1", 0},
      {"CaptureImage2_31", "CaptureImage_31", 0},
      {"AudioOutMode_3", "AudioMode_3", 2},
      {"PanelAR6", "AR6", 6},
      {"Zoom4X", "Zoom4X1", 40},
      {"N70", "MoreSkins", 0},
      {"PanelVolumeDown1", "VolumeDown1", 0},
      {"Play1", "Play1", 0}};
  // Each choice must emit exactly once, resolved to the main-menu command with its tag, e.g.
  // AudioOutMode_3 runs AudioMode_3 with tag 2 and Zoom4X runs Zoom4X1 with tag 40.
  for (const auto& [chosen, command, tag] : commands) {
    spy.clear();
    item(chosen)->trigger();
    ASSERT_EQ(spy.size(), 1u) << chosen;
    EXPECT_EQ(spy[0].command, command);
    EXPECT_EQ(spy[0].tag, tag) << chosen;
  }
  // Submenus and separators run nothing.
  spy.clear();
  // A submenu's own action is triggered here but must emit nothing.
  menus.action("GoTo1")->trigger();
  EXPECT_TRUE(spy.empty());
}

// A mark its command sets does not flip on the click; set by name, every copy shows it.
TEST_F(MenuSetTest, CommandSetMarksStayEqualInEveryCopy) {
  // Mute's mark belongs to its command: clicking the panel copy leaves both copies unticked until
  // the mark is set by name.
  item("PanelMute1")->trigger();
  EXPECT_FALSE(item("Mute1")->isChecked());
  EXPECT_FALSE(item("PanelMute1")->isChecked());
  menus.setChecked("Mute1", true);
  EXPECT_TRUE(item("PanelMute1")->isChecked());

  // OSDonoff1 starts ticked and stays ticked after the click, its mark also being set by its
  // command.
  item("OSDonoff1")->trigger();
  EXPECT_TRUE(item("OSDonoff1")->isChecked());

  // An item that toggles itself takes the new mark on the click.
  item("EnabledSubtitle1")->trigger();
  EXPECT_TRUE(item("EnabledSubtitle1")->isChecked());

  // State set through a copy's name reaches the main item, and hiding a main item hides its copy.
  menus.setEnabled("BrowserBookmark2", false);
  EXPECT_FALSE(item("BrowserBookmark1")->isEnabled());
  menus.setVisible("CaptureImage_3", false);
  EXPECT_FALSE(menus.action("CaptureImage2_3")->isVisible());
  // An unknown name changes nothing and reports false.
  EXPECT_FALSE(menus.setEnabled("NoSuchItem", true));
}

TEST(MenuShortcuts, ShowTheKeyAsTheShortcutFileStoresIt) {
  // Parsing a stored key text and rendering it again gives back the exact text.
  for (const char* text : {"Ctrl+Alt+G", "Space", "Num -", "Shift+F1"})
    EXPECT_EQ(keyComboText(*input::parseKeyText(QLatin1String(text))), QLatin1String(text));
}

TEST_F(MenuSetTest, ShortcutTextsShowWithoutBindingAndSurviveNewTexts) {
  // Every shortcut text set here must be accepted, or the failure names the item.
  const auto setter = [this](std::string_view name, const std::optional<input::KeyCombo>& key) {
    EXPECT_TRUE(menus.setShortcutText(name, key)) << name;
  };
  // Placeholder texts "L<n>" make each caption show which pack line it came from.
  menus.applyTexts([](int n) { return QStringLiteral("L%1").arg(n); });
  for (const input::ActionDef& a : input::actionTable())
    for (std::string_view name : a.menuItems)
      if (!name.empty()) setter(name, input::parseKeyText(q(a.defaultKey)));

  // Each key shows as its stored text, in the shortcut column after a tab.
  for (const input::ActionDef& a : input::actionTable())
    for (std::string_view name : a.menuItems) {
      if (name.empty()) continue;
      const QString text = menus.action(q(name))->text();
      // The part after the first tab must be the action's default key text.
      EXPECT_EQ(text.section('\t', 1), q(a.defaultKey)) << name;
    }
  EXPECT_EQ(item("Play1")->text(), "L4\tSpace");
  // A fixed-text caption keeps its padding and still gets the key after a tab.
  EXPECT_EQ(item("N14X2")->text(), "    1/4 X    \tCtrl+1");
  // The text is only shown: no real shortcut is bound on the action.
  EXPECT_TRUE(item("Exit1")->shortcut().isEmpty());

  menus.applyTexts([](int n) { return QStringLiteral("M%1").arg(n); });
  EXPECT_EQ(item("Exit1")->text(), "M168\tCtrl+E");
  EXPECT_EQ(item("RootMenu2")->text(), "M37\tShift+1");

  // Clearing the key removes the tab and the key, leaving the caption alone.
  setter("Exit1", std::nullopt);
  EXPECT_EQ(item("Exit1")->text(), "M168");

  // The control panel's own keys reach its copies, not the main-menu items of the same name.
  for (const input::NamedShortcut& named : input::kControlPanelShortcuts)
    EXPECT_TRUE(
        menus.setPanelShortcutText(named.command, input::parseKeyText(q(named.defaultText))))
        << named.command;
  // A main-window key on Mute1 leaves the panel copy's own key M untouched.
  menus.setShortcutText("Mute1", input::parseKeyText("Ctrl+M"));
  EXPECT_EQ(item("PanelMute1")->text(), "M111\tM");
  EXPECT_EQ(item("Mute1")->text(), "M111\tCtrl+M");
  EXPECT_EQ(item("RepeatOff")->text(), "M21\tF1");
  // Play1 has no control-panel copy, so a panel key for it is refused.
  EXPECT_FALSE(menus.setPanelShortcutText("Play1", input::parseKeyText("F9")));
}

TEST_F(MenuSetTest, UnwiredCommandsStayDisabledUntilWired) {
  // Only the listed commands are wired; every other command item is disabled, and copies follow
  // their main command, so RootMenu2 stays enabled and PanelMute1 does not.
  menus.disableUnwired({"Play1", "RootMenu1", "ABRepeat1"});
  EXPECT_TRUE(item("Play1")->isEnabled());
  EXPECT_TRUE(item("RootMenu2")->isEnabled());
  EXPECT_FALSE(item("Stop1")->isEnabled());
  EXPECT_FALSE(item("PanelMute1")->isEnabled());
  EXPECT_TRUE(menus.action("GoTo1")->isEnabled()) << "submenus are untouched";
  // Being wired does not enable an item whose own state is disabled.
  EXPECT_FALSE(item("ABRepeat1")->isEnabled()) << "wired, but disabled until B is set";

  // While unwired, a request to enable is held back rather than shown.
  menus.setEnabled("Stop1", true);
  EXPECT_FALSE(item("Stop1")->isEnabled());

  // A new wired list replaces the old one: Stop1 now shows the held request, Mute's copy is
  // enabled, and RootMenu1, no longer listed, is disabled.
  menus.disableUnwired({"Play1", "Stop1", "Mute1"});
  EXPECT_TRUE(item("Stop1")->isEnabled()) << "the state asked for last applies once wired";
  EXPECT_TRUE(item("PanelMute1")->isEnabled());
  EXPECT_FALSE(item("RootMenu1")->isEnabled());
}

// The language layer drives the menus: texts and jump captions on every switch, the language
// items in both Language submenus. Those items are the language layer's own: no command of
// ours, and not disabled as unwired.
TEST_F(MenuSetTest, ALanguageSwitchRenamesEveryCopy) {
  // Settings for the controller live in their own file, named for this test.
  settings::TypedStore store(QStringLiteral("menus-lang.ini"));
  lang::LanguageController controller(lang::PackCatalog(), store);
  // Each switch reapplies every menu text from the new pack through the same `applyTexts` path.
  controller.registerWindow(lang::TextWindow::MainWindow, [this](const lang::LanguagePack& pack) {
    menus.applyTexts([&pack](int n) { return pack.line(n); });
  });
  controller.setJumpCaptionProcedure(
      [this](const std::array<lang::JumpCommand, 8>& jumps) { menus.applyJumpCaptions(jumps); });
  lang::LanguageMenus languageMenus(controller, menus.menu("Language1"),
                                    menus.menu("PanelLanguage1"));
  // Only the middle hook is given; it ticks the language in force in both Language submenus.
  controller.setSwitchHooks({{}, [&] { languageMenus.tickLanguageInForce(); }, {}});
  controller.startUp();
  languageMenus.fillLanguageMenus();
  // Only Play1 is wired, yet the language items must stay enabled below, as they are not commands
  // of the menus.
  menus.disableUnwired({"Play1"});

  std::vector<QString> commands;
  QObject::connect(&menus, &MenuSet::commandTriggered,
                   [&](const QString& c, int, QAction*) { commands.push_back(c); });
  EXPECT_EQ(item("RepeatOff")->text(), QString::fromUtf8("关闭重复"));

  // The second entry of the panel's Language submenu; choosing it switches language without
  // emitting any menu command.
  QAction* traditional = menus.menu("PanelLanguage1")->actions().at(1);
  ASSERT_TRUE(traditional->isEnabled());
  traditional->trigger();
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(item("Play1")->text(), QString::fromUtf8("播放/暫停"));
  EXPECT_EQ(item("RepeatOff")->text(), QString::fromUtf8("關閉重複"));
  // The jump captions are rebuilt on the switch as well, keeping their leading step digits.
  EXPECT_TRUE(item("Backward_5")->text().startsWith(QStringLiteral("05-")));
  // The tick moves in the main window's Language submenu too, not just in the copy that was
  // clicked.
  EXPECT_TRUE(menus.menu("Language1")->actions().at(1)->isChecked());
}

}  // namespace
}  // namespace kv::app
