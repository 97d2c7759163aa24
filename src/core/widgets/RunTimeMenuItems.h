#pragma once
// Menu items a feature adds at run time after a menu's fixed ones (the menu table's): they carry
// a mark, so a refill takes away only what it added before. Each item runs a control of the
// command registry with its argument.

#include "input/CommandRegistry.h"

#include <QAction>
#include <QActionGroup>
#include <QList>
#include <QMenu>
#include <QPointer>

#include <vector>

namespace kv::core {

inline constexpr char kRunTimeItem[] = "kvRunTimeItem";

inline bool isRunTimeItem(const QObject* object) {
  return object && object->property(kRunTimeItem).toBool();
}
inline void markRunTimeItem(QObject* object) { object->setProperty(kRunTimeItem, true); }

// Takes the run-time items out of `menu`, with their submenus and radio groups.
inline void removeRunTimeItems(QMenu* menu) {
  for (QAction* action : menu->actions())
    if (isRunTimeItem(action)) {
      menu->removeAction(action);
      if (QMenu* sub = action->menu()) sub->deleteLater();
      action->deleteLater();
    }
  for (QActionGroup* group :
       menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly))
    if (isRunTimeItem(group)) group->deleteLater();
}

// An item at the end of `menu` that runs `control` with `argument`.
inline QAction* addRunTimeItem(QMenu* menu, const QString& caption, const QString& objectName,
                               input::CommandRegistry& commands, const QString& control,
                               int argument) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(objectName);
  item->setData(argument);
  markRunTimeItem(item);
  QObject::connect(item, &QAction::triggered, menu,
                   [&commands, control, argument] { commands.run(control, argument); });
  return item;
}

// One item a caption in each of `menus`, after their fixed items: item i is named `control` +
// i and runs `control` with `arguments[i]`.
inline void refillRunTimeItems(const QList<QPointer<QMenu>>& menus, const QStringList& captions,
                               const std::vector<int>& arguments, input::CommandRegistry& commands,
                               const QString& control) {
  for (QMenu* menu : menus) {
    if (!menu) continue;
    removeRunTimeItems(menu);
    for (int i = 0; i < captions.size(); ++i)
      addRunTimeItem(menu, captions[i], control + QString::number(arguments[std::size_t(i)]),
                     commands, control, arguments[std::size_t(i)]);
  }
}

}  // namespace kv::core
