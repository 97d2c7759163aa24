/*
 * Drives real Qt widgets over a LanguageController. The main window's and the control panel's
 * language menus are filled from the catalog and must keep one shared tick through switches and
 * refills. Plain dialogs take their font from a pack's first two lines, with black window text.
 */
#include "lang/LanguageController.h"
#include "lang/widgets/LanguageMenus.h"
#include "lang/widgets/PlainDialogs.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace kv::lang {
namespace {

namespace keys = settings::keys::appearance;

// One QApplication serves the whole process and is made on the first call. argc and argv are
// static because Qt keeps referring to them for the application's lifetime.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "kv_lang_widgets_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

struct Ticks {
  QStringList captions;
  int checked = -1;
};

// Collects the captions of non-separator actions and the position, among those, of the last
// checked one, or -1 when none is checked.
Ticks ticksOf(const QMenu& menu) {
  Ticks ticks;
  const QList<QAction*> actions = menu.actions();
  for (qsizetype i = 0; i < actions.size(); ++i) {
    if (actions[i]->isSeparator()) continue;
    ticks.captions.append(actions[i]->text());
    if (actions[i]->isChecked()) ticks.checked = static_cast<int>(ticks.captions.size() - 1);
  }
  return ticks;
}

TEST(LanguageMenus, BothSubmenusListThePacksAndShowTheSameTick) {
  ensureApplication();
  settings::TypedStore store(QStringLiteral("lang-menus.ini"));
  LanguageController controller(PackCatalog(), store);
  QMenu mainMenu, panelMenu;
  LanguageMenus menus(controller, &mainMenu, &panelMenu);
  // The second switch hook is what moves both menus' ticks after a switch.
  controller.setSwitchHooks({{}, [&menus] { menus.tickLanguageInForce(); }, {}});
  controller.startUp();
  menus.fillLanguageMenus();

  const QStringList names = {QString::fromUtf8("简体中文"), QString::fromUtf8("繁体中文")};
  EXPECT_EQ(ticksOf(mainMenu).captions, names);
  EXPECT_EQ(ticksOf(panelMenu).captions, names);
  EXPECT_EQ(ticksOf(mainMenu).checked, 0);
  EXPECT_EQ(ticksOf(panelMenu).checked, 0);

  // Choosing from the control panel's copy switches and moves both ticks.
  panelMenu.actions().at(1)->trigger();
  EXPECT_EQ(controller.loadedId(), 1);
  EXPECT_EQ(settings::read(keys::LanguageIDDB, store), 1);
  EXPECT_EQ(ticksOf(mainMenu).checked, 1);
  EXPECT_EQ(ticksOf(panelMenu).checked, 1);

  // The pack in force chosen again: nothing switches, the ticks stay together.
  mainMenu.actions().at(1)->trigger();
  EXPECT_EQ(ticksOf(mainMenu).checked, 1);
  EXPECT_EQ(ticksOf(panelMenu).checked, 1);

  // Rescanning does not duplicate the items.
  menus.fillLanguageMenus();
  EXPECT_EQ(ticksOf(mainMenu).captions, names);
  EXPECT_EQ(ticksOf(panelMenu).checked, 1);
}

TEST(PlainDialogs, FontComesFromTheFirstTwoLines) {
  ensureApplication();
  struct Case {
    QStringList lines;
    QString family;
    int pointSize;  // 0: the dialog's own size stays
  };
  // Pack 1 supplies Tahoma and 8, and the spaces around 11 are trimmed. A size that is not a
  // number keeps the dialog's own 13, and with no lines both family and size stay.
  const Case kCases[] = {
      {PackCatalog().load(1)->lines(), QStringLiteral("Tahoma"), 8},
      {{QStringLiteral("DejaVu Sans"), QStringLiteral(" 11 ")}, QStringLiteral("DejaVu Sans"), 11},
      {{QStringLiteral("Tahoma"), QStringLiteral("eight")}, QStringLiteral("Tahoma"), 0},
      {{}, QString(), 0},
  };
  for (const Case& c : kCases) {
    QWidget dialog;
    QFont own = dialog.font();
    // No case applies a size of 13, so it tells a kept size from an applied one.
    own.setPointSize(13);
    dialog.setFont(own);
    applyPlainDialogFont(&dialog, LanguagePack(c.lines));
    EXPECT_EQ(dialog.font().family(), c.family.isEmpty() ? own.family() : c.family);
    EXPECT_EQ(dialog.font().pointSize(), c.pointSize ? c.pointSize : 13)
        << c.lines.value(1).toStdString();
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(Qt::black));
  }
}

}  // namespace
}  // namespace kv::lang
