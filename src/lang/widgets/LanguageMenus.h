#pragma once
// The two Language submenus (the main window's and the control panel's "Language1"): one radio
// item per pack, captioned with the pack's name, its identifier as the item's data, both bound
// to the language command. The windows own the menus and their captions; this keeps the items
// and their ticks.

#include <QObject>
#include <QPointer>

class QMenu;

namespace kv::lang {

class LanguageController;

class LanguageMenus : public QObject {
 public:
  LanguageMenus(LanguageController& controller, QMenu* mainMenu, QMenu* panelMenu,
                QObject* parent = nullptr);

  // fillLanguageMenus: fills both submenus in identifier order, then ticks the current language.
  void fillLanguageMenus();
  // tickLanguageInForce: ticks, in both submenus, the item whose identifier is "LanguageID".
  void tickLanguageInForce();

 private:
  void fill(QMenu* menu);

  LanguageController& controller_;
  QPointer<QMenu> mainMenu_;
  QPointer<QMenu> panelMenu_;
};

}  // namespace kv::lang
