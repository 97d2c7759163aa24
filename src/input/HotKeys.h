#pragma once
// Applying the keys of the 89 actions (applyKeys) as menu shortcuts and hot keys, suspending the
// hot keys, and dispatching a pressed hot key to its action.
//
// States: applied (the hot keys registered), suspended (none registered; the menu shortcuts
// stay) and off ("StartSet"/"UseShortCut" false at an apply). A key-capturing window (the
// dialog host, a file dialog) and the stay in the notification area hold the keys suspended:
// an apply while something holds them sets the menu shortcuts and registers nothing, and the
// last release applies them again. Keys another program holds are kept as a note for the
// keyboard page.

#include "input/ActionTable.h"
#include "input/CommandRegistry.h"
#include "input/HotKeyService.h"
#include "input/KeyText.h"
#include "input/ListNames.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace kv::input {

enum class HotKeyState { Suspended, Applied, Off };

class HotKeys : public QObject {
  Q_OBJECT
 public:
  HotKeys(HotKeyService& service, CommandRegistry& commands, QObject* parent = nullptr);

  // Another service takes over (the system-wide one found at start-up): the old one lets its
  // keys go, and keys in force are registered with the new one.
  void setService(HotKeyService& service);
  const HotKeyService& service() const { return *service_; }

  // When "StartSet"/"UseShortCut" is set, gives every action's menu items its key and, unless
  // something holds the keys, registers all hot keys anew; otherwise touches nothing.
  void applyKeys();
  // Frees every hot key until the next apply.
  void suspend();
  // A key-capturing window opened or the player went to the notification area: the hot keys
  // are freed until the matching release, however the applies in between fall.
  void hold();
  // The last release applies the keys again.
  void release();
  HotKeyState state() const { return state_; }

  // A hot key was pressed: runs the action registered under `identifier` when its menu items
  // are available. Returns the action number run, 0 when none.
  int onHotKeyPressed(int keyValue, quint16 identifier);

  // The identifier registered for an action (0: none).
  quint16 identifier(int actionNumber) const;
  // The actions whose key the system refused at the last registration (held by another
  // program), in action order.
  QList<int> refusedActions() const { return refused_; }
  // What the keyboard page says about the hot keys: the keys other programs hold
  // ("<list name>: <key>" under a heading), or that the keys act only while the player's window
  // has the focus; empty when every key works everywhere.
  QString serviceNote() const;
  // The language of the note: the pack's lines and the interface's locale ("zh_CN", "en").
  void setNoteLanguage(LineLookup lines, std::function<QString()> locale);

 signals:
  // The key a menu item shows in its shortcut column; no value: no key.
  void menuKeyChanged(const QString& menuItem, const std::optional<input::KeyCombo>& key);
  // serviceNote() says something else now.
  void notesChanged();

 private:
  void registerKeys();
  void perform(const ActionDef& action);
  void setRefused(QList<int> refused);

  HotKeyService* service_;
  CommandRegistry& commands_;
  std::array<quint16, kActionCount> identifiers_{};
  HotKeyState state_ = HotKeyState::Suspended;
  int holds_ = 0;
  QList<int> refused_;
  LineLookup lines_;
  std::function<QString()> locale_;
};

}  // namespace kv::input
