#pragma once
// The one registry of the player's commands. A command has an id of ours ("play-pause") and a
// handler; the controls that run it are named by their objectNames (the names the menus, skins,
// keys and settings use): menu items ("Play1"; a copy such as "RepeatOff" runs its twin's
// command), skin areas ("Play", "Navigational") and the window's own actions. For each control
// the registry knows its language line and Tag (menu table), its default key (action table) and
// whether it may be used now: wired to a command and enabled by the control-state rules of the
// last refresh (never by a widget). Menus, skin areas, hot keys and the mouse wheel all run
// commands through it.
//
// Features register their commands from their own folders; UI thread only.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kv::input {

class CommandRegistry : public QObject {
  Q_OBJECT
 public:
  // Runs with the control's Tag, or the argument its user gives (a skin slider's position).
  using Handler = std::function<void(int argument)>;

  // What the registry knows of one control.
  struct Control {
    QString objectName;  // its Qt objectName ("Play1")
    QString command;     // our id of the command it runs, empty when none is wired
    int line = -1;       // language line of its caption; -1: none
    int tag = 0;         // the argument its command gets
    QString defaultKey;  // default key text of its action ("Space"); empty: none
  };

  explicit CommandRegistry(QObject* parent = nullptr);

  // Registers command `id` for `controls`. A control runs one command: a later registration
  // of the same control takes it over.
  void add(const QString& id, const QStringList& controls, Handler handler);
  // Takes a command and its controls out (a window that goes takes the commands it added).
  void remove(const QString& id);

  // The control of that name, a menu copy resolved to the item whose command it runs.
  Control control(const QString& objectName) const;
  bool isWired(const QString& objectName) const;
  // Wired (menus: command items only) and enabled by the last control states; a menu or
  // submenu counts as wired.
  bool isAvailable(const QString& objectName) const;
  // Whether the control-state rules of the last refresh leave a control enabled (the core's
  // control states); without one every wired control is available.
  void setEnabledByRules(std::function<bool(const QString& objectName)> enabled) {
    enabledByRules_ = std::move(enabled);
  }

  // Runs the command of a control with its Tag, or with `argument`. False when none is wired.
  bool run(const QString& objectName, std::optional<int> argument = std::nullopt);
  // Every control that runs a command (main-menu names for menu items).
  QSet<QString> wiredControls() const;
  // Every registered command id, in registration order.
  QStringList commands() const { return order_; }

 signals:
  // A registration changed which controls are wired.
  void wiringChanged();
  // A command ran (the player refreshes its control states after every command).
  void commandRun(const QString& id);

 private:
  QString resolve(const QString& objectName) const;

  QHash<QString, Handler> handlers_;  // id -> handler
  QHash<QString, QString> controls_;  // objectName -> id
  QStringList order_;
  std::function<bool(const QString&)> enabledByRules_;
};

}  // namespace kv::input
