/*
 * Keeps the player's commands in two hashes, id to handler and control objectName to id, plus the
 * ids in registration order. add and remove keep both hashes in step and emit wiringChanged.
 * Lookups first resolve a name through the menu table to the name its row's command() gives, then
 * read the row's language line and Tag and the action table's default key. run finds the command
 * of the resolved control, calls its handler with the given argument or the Tag, and emits
 * commandRun afterwards.
 */
#include "input/CommandRegistry.h"

#include "input/ActionTable.h"
#include "input/MenuTable.h"

namespace kv::input {

namespace {
// The view points into `bytes`, so callers keep the QByteArray in a local for as long as the view
// is used.
std::string_view utf8View(const QByteArray& bytes) {
  return {bytes.constData(), std::size_t(bytes.size())};
}
}  // namespace

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

void CommandRegistry::add(const QString& id, const QStringList& controls, Handler handler) {
  // Adding an id again replaces its handler but keeps its first place in order_; controls mapped
  // by the earlier call stay mapped.
  if (!handlers_.contains(id)) order_ << id;
  handlers_.insert(id, std::move(handler));
  // QHash::insert replaces, so a control named by two commands runs the one added last.
  for (const QString& control : controls) controls_.insert(control, id);
  emit wiringChanged();
}

void CommandRegistry::remove(const QString& id) {
  // An unknown id changes nothing and emits no signal.
  if (!handlers_.remove(id)) return;
  order_.removeAll(id);
  for (auto it = controls_.begin(); it != controls_.end();)
    it = it.value() == id ? controls_.erase(it) : std::next(it);
  emit wiringChanged();
}

// Names the menu table lacks (skin areas, window actions) come back unchanged.
QString CommandRegistry::resolve(const QString& objectName) const {
  const QByteArray name = objectName.toUtf8();
  if (const MenuRow* row = findMenuRow(utf8View(name)))
    return QString::fromStdString(row->command());
  return objectName;
}

CommandRegistry::Control CommandRegistry::control(const QString& objectName) const {
  Control c;
  c.objectName = resolve(objectName);
  c.command = controls_.value(c.objectName);
  const QByteArray name = c.objectName.toUtf8();
  if (const MenuRow* row = findMenuRow(utf8View(name))) {
    // A caption that is not taken from a language line leaves -1.
    c.line = row->caption == CaptionSource::Line ? row->line : -1;
    c.tag = row->tag;
  }
  if (const ActionDef* action = findActionByMenuItem(utf8View(name)))
    c.defaultKey =
        QString::fromLatin1(action->defaultKey.data(), qsizetype(action->defaultKey.size()));
  return c;
}

bool CommandRegistry::isWired(const QString& objectName) const {
  return controls_.contains(resolve(objectName));
}

bool CommandRegistry::isAvailable(const QString& objectName) const {
  const QByteArray name = objectName.toUtf8();
  const MenuRow* row = findMenuRow(utf8View(name));
  // The row is looked up under the unresolved name, and menus and submenus count as wired without
  // any registration.
  const bool wired = (row && !row->isCommandItem()) || isWired(objectName);
  if (!wired) return false;
  // With no rule function set, every wired control is available.
  return !enabledByRules_ || enabledByRules_(objectName);
}

bool CommandRegistry::run(const QString& objectName, std::optional<int> argument) {
  const Control c = control(objectName);
  const auto handler = handlers_.constFind(c.command);
  if (c.command.isEmpty() || handler == handlers_.cend()) return false;
  // The handler runs from a copy: what it does may register further commands.
  const Handler run = *handler;
  // With Tag 3 and no argument the handler gets 3; run(name, -10) passes -10 instead.
  run(argument.value_or(c.tag));
  // Emitted only after the handler returns, and never when run returns false.
  emit commandRun(c.command);
  return true;
}

QSet<QString> CommandRegistry::wiredControls() const {
  QSet<QString> wired;
  for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) wired.insert(it.key());
  return wired;
}

}  // namespace kv::input
