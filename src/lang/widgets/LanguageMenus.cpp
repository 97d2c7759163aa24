#include "lang/widgets/LanguageMenus.h"

#include "lang/LanguageController.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kv::lang {
namespace {

// Our items carry this property so refilling leaves other items of the submenu alone.
constexpr char kPackItemProperty[] = "kvLanguagePack";

QList<QAction*> packItems(QMenu* menu) {
  QList<QAction*> items;
  if (!menu) return items;
  for (QAction* action : menu->actions())
    if (action->property(kPackItemProperty).toBool()) items.append(action);
  return items;
}

}  // namespace

LanguageMenus::LanguageMenus(LanguageController& controller, QMenu* mainMenu, QMenu* panelMenu,
                             QObject* parent)
    : QObject(parent), controller_(controller), mainMenu_(mainMenu), panelMenu_(panelMenu) {}

void LanguageMenus::fill(QMenu* menu) {
  if (!menu) return;
  for (QAction* old : packItems(menu)) {
    menu->removeAction(old);
    old->deleteLater();
  }
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  for (const LanguageMenuItem& item : controller_.languageMenuItems()) {
    QAction* action = menu->addAction(item.caption);
    action->setCheckable(true);
    action->setData(item.tag);
    action->setProperty(kPackItemProperty, true);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, tag = item.tag] {
      controller_.switchLanguage(tag);
      // Also when the switch stops early (the pack is in force already): the menu that was
      // clicked has moved its tick on its own.
      tickLanguageInForce();
    });
  }
}

void LanguageMenus::fillLanguageMenus() {
  fill(mainMenu_);
  fill(panelMenu_);
  tickLanguageInForce();
}

void LanguageMenus::tickLanguageInForce() {
  const int position = controller_.tickedMenuPosition();
  for (QMenu* menu : {mainMenu_.data(), panelMenu_.data()}) {
    const QList<QAction*> items = packItems(menu);
    for (qsizetype i = 0; i < items.size(); ++i) items[i]->setChecked(i == position);
  }
}

}  // namespace kv::lang
