#pragma once
// The Qt menus of the main window and the control panel, built from MenuTable.
//
// Every menu and item carries its table name as objectName (a submenu's menuAction too), so
// `owner->findChild<QAction*>("Play1")` finds it. Copies (`RootMenu2`, `RepeatOff`,
// `PanelMute1`, ...) run their twin's command: commandTriggered names the main-menu item, so
// the window wires one handler per command, and the states set by name reach every copy.
//
// Shortcut keys are shown in the menus' shortcut column only; the keys themselves are
// dispatched by the hot-key service, so no QAction shortcut is ever bound (a bound one would
// fire a second time beside the hot key).

#include "input/KeyText.h"
#include "input/MenuTable.h"
#include "lang/JumpCaptions.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace kv::app {

// The menu table belongs to the command registry's layer; the menus read it by these names.
namespace menus = input::menus;
using input::CaptionSource;
using input::composeCaption;
using input::findMenuRow;
using input::ItemKind;
using input::MenuRow;
using input::menuTable;
using input::panelItemName;
using input::Spacing;

// The key text a menu shows for a combination ("Ctrl+Alt+Left", "Num +"), in the form the
// shortcut file stores; empty for a key that has no name.
QString keyComboText(const input::KeyCombo& combo);

class MenuSet : public QObject {
  Q_OBJECT

 public:
  explicit MenuSet(QWidget* owner);

  // A menu (top-level or submenu) or an item (a submenu's menuAction) by objectName.
  QMenu* menu(const QString& name) const;
  QAction* action(const QString& name) const;

  QMenu* mainMenu() const { return menu(QString::fromLatin1(menus::Main)); }
  QMenu* panelRepeatMenu() const { return menu(QString::fromLatin1(menus::PanelRepeat)); }
  QMenu* panelEffectMenu() const { return menu(QString::fromLatin1(menus::PanelEffect)); }
  QMenu* panelSkinMenu() const { return menu(QString::fromLatin1(menus::PanelSkin)); }

  // Every caption from its language line or fixed text (again after a language switch); shown
  // key texts stay.
  void applyTexts(const std::function<QString(int line)>& line);
  // Captions and Tags of the eight relative-jump commands.
  void applyJumpCaptions(const std::array<lang::JumpCommand, 8>& commands);

  // The key text an item shows in its shortcut column (input::MenuShortcutSetter); no key: none.
  // Returns false for a name no item carries.
  bool setShortcutText(std::string_view item, const std::optional<input::KeyCombo>& key);
  // The same for the control panel's copy known by `knownName` (the commands of the
  // shortcut file's control-panel keys: "RepeatOff", "Mute1", "AR1", ...).
  bool setPanelShortcutText(std::string_view knownName, const std::optional<input::KeyCombo>& key);

  // States by name, applied to the item and every copy of it (a copy's name reaches the item
  // it copies and all other copies too). Return false for an unknown name.
  bool setEnabled(const QString& name, bool enabled);
  bool setChecked(const QString& name, bool checked);
  bool setVisible(const QString& name, bool visible);

  // Disables every command item whose command is not in `wiredCommands`; later
  // setEnabled(true) calls leave those disabled until a new call wires them. Submenus, menus and
  // the items added at run time are not touched.
  void disableUnwired(const QSet<QString>& wiredCommands);

  int tag(const QString& name) const;
  // The command an item runs (its twin's name, or its own); empty for an unknown name.
  QString command(const QString& name) const;
  // The item and all its copies.
  QList<QAction*> copies(const QString& name) const;

  // Every table name, in table order.
  QStringList itemNames() const;

 signals:
  // A command, check or radio item was chosen. `command`: the main-menu item whose operation
  // runs; `source`: the action chosen (a copy when chosen in a pop-up or the control panel).
  void commandTriggered(const QString& command, int tag, QAction* source);

 private:
  struct Entry {
    const MenuRow* row = nullptr;
    QAction* action = nullptr;  // the item, or a submenu's menuAction
    QMenu* menu = nullptr;      // menus only
    bool requestedEnabled = true;
    QString keyText;
  };

  void build(QWidget* owner);
  void onTriggered(Entry& entry);
  void applyEnabled(Entry& entry);
  void refreshText(Entry& entry);
  // The entries of the copy family `name` belongs to.
  QList<Entry*> family(const QString& name);

  QHash<QString, Entry> entries_;
  QStringList order_;
  QHash<QString, QStringList> families_;  // command -> names of the item and its copies
  QHash<QString, QString> captions_;      // name -> caption without key text
  QSet<QString> unwired_;                 // commands not wired
  bool propagating_ = false;
};

}  // namespace kv::app
