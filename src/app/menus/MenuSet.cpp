/*
 * Builds the Qt menus and their items from the menu table and then changes them by table name.
 * build turns each row into an Entry in entries_, keyed by the row's name, and files that name
 * under its command in families_. The state setters and applyJumpCaptions look a name up through
 * family, so a change reaches the item and every copy that runs the same command. A click goes
 * through onTriggered, which keeps checkable copies in step and emits commandTriggered. The
 * caption and the key text are stored apart and joined by refreshText, so either one can change
 * without losing the other.
 */
#include "app/menus/MenuSet.h"

#include "input/KeyNames.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace kv::app {

// A table entry matches only if its keypad flag equals the combination's; modifiers are added in
// the fixed order Ctrl, Alt, Shift. For example, Control and Shift with a key named "Left" give
// "Ctrl+Shift+Left". A key with no entry in kKeyNames gives an empty string, with no modifiers.
QString keyComboText(const input::KeyCombo& combo) {
  const bool keypad = combo.modifiers.testFlag(Qt::KeypadModifier);
  for (const input::KeyName& k : input::kKeyNames) {
    if (k.key != combo.key || k.keypad != keypad) continue;
    QString text;
    if (combo.modifiers.testFlag(Qt::ControlModifier)) text += QStringLiteral("Ctrl+");
    if (combo.modifiers.testFlag(Qt::AltModifier)) text += QStringLiteral("Alt+");
    if (combo.modifiers.testFlag(Qt::ShiftModifier)) text += QStringLiteral("Shift+");
    return text + QString::fromLatin1(k.name.data(), static_cast<qsizetype>(k.name.size()));
  }
  return {};
}

MenuSet::MenuSet(QWidget* owner) : QObject(owner) { build(owner); }

void MenuSet::build(QWidget* owner) {
  // Radio groups are exclusive within one menu: a copy in another menu has a group of its own.
  QHash<QString, QActionGroup*> groups;

  // Rows are handled in table order, and a parent's row must come before its children. The parent
  // is looked up with operator[], which inserts an empty Entry with no menu when the name is not
  // yet present.
  for (const MenuRow& row : menuTable()) {
    const QString name = QString::fromStdString(row.name);
    Entry entry;
    entry.row = &row;
    entry.requestedEnabled = row.enabled;
    QMenu* parent =
        row.parent.empty() ? nullptr : entries_[QString::fromStdString(row.parent)].menu;

    if (row.kind == ItemKind::Menu) {
      entry.menu = new QMenu(owner);
    } else if (row.kind == ItemKind::Submenu) {
      entry.menu = new QMenu(parent);
      parent->addMenu(entry.menu);
    }
    if (entry.menu) {
      entry.menu->setObjectName(name);
      entry.action = entry.menu->menuAction();
    } else {
      entry.action = new QAction(parent);
      parent->addAction(entry.action);
      entry.action->setSeparator(row.kind == ItemKind::Separator);
      entry.action->setCheckable(row.isCheckable());
      if (row.kind == ItemKind::Radio) {
        // The key joins the parent and the group with '\n', so that, for example, parent "A" with
        // group "BC" and parent "AB" with group "C" stay separate.
        const QString key = QString::fromStdString(row.parent + '\n' + row.group);
        QActionGroup*& group = groups[key];
        if (!group) group = new QActionGroup(parent);  // exclusive by default
        group->addAction(entry.action);
      }
      // This runs after the action joins its exclusive group, so checking a radio row unchecks any
      // row of the same group added before it.
      entry.action->setChecked(row.checked);
      // The tag is what tag() returns and what commandTriggered passes on. applyJumpCaptions later
      // replaces it for the jump items.
      entry.action->setData(row.tag);
    }
    entry.action->setObjectName(name);
    entry.action->setEnabled(row.enabled);
    entry.action->setVisible(row.visible);

    families_[QString::fromStdString(row.command())].append(name);
    order_.append(name);
    entries_.insert(name, entry);

    if (row.isCommandItem()) {
      QAction* action = entry.action;
      // The lambda captures the name and looks the entry up when the action fires. A reference
      // taken here would not stay valid, because later inserts into entries_ can move its
      // contents.
      connect(action, &QAction::triggered, this, [this, name] { onTriggered(entries_[name]); });
    }
  }
}

void MenuSet::onTriggered(Entry& entry) {
  const MenuRow& row = *entry.row;
  QAction* action = entry.action;
  if (row.kind == ItemKind::CheckMark) {
    // Qt toggled the mark on the click; here the command decides it.
    action->setChecked(!action->isChecked());
  } else if (row.isCheckable() && !propagating_) {
    propagating_ = true;
    const bool checked = action->isChecked();
    for (Entry* other : family(QString::fromStdString(row.name)))
      if (other != &entry) other->action->setChecked(checked);
    propagating_ = false;
  }
  emit commandTriggered(QString::fromStdString(row.command()), action->data().toInt(), action);
}

// A name resolves to its row's command, and the family is every name filed under that command, so
// a copy's name and the main item's name return the same list. An unknown name gives an empty
// list, which the setters report as false.
QList<MenuSet::Entry*> MenuSet::family(const QString& name) {
  QList<Entry*> result;
  const auto it = entries_.find(name);
  if (it == entries_.end()) return result;
  for (const QString& member : families_.value(QString::fromStdString(it->row->command())))
    result.append(&entries_[member]);
  return result;
}

QMenu* MenuSet::menu(const QString& name) const {
  const auto it = entries_.constFind(name);
  return it == entries_.constEnd() ? nullptr : it->menu;
}

QAction* MenuSet::action(const QString& name) const {
  const auto it = entries_.constFind(name);
  return it == entries_.constEnd() ? nullptr : it->action;
}

// Qt shows any text after a tab in the menu's shortcut column. For example, caption "Play" with
// key text "Ctrl+P" becomes "Play\tCtrl+P"; with no key text, only the caption is shown.
void MenuSet::refreshText(Entry& entry) {
  const QString caption = captions_.value(entry.action->objectName());
  entry.action->setText(entry.keyText.isEmpty() ? caption
                                                : caption + QLatin1Char('\t') + entry.keyText);
}

void MenuSet::applyTexts(const std::function<QString(int line)>& line) {
  for (const QString& name : order_) {
    Entry& entry = entries_[name];
    const CaptionSource source = entry.row->caption;
    // Only rows whose captions come from a language line or from fixed text are handled here.
    // Other rows keep the captions set elsewhere, for example by applyJumpCaptions.
    if (source != CaptionSource::Line && source != CaptionSource::Fixed) continue;
    captions_.insert(name, composeCaption(*entry.row, line));
    refreshText(entry);
  }
}

void MenuSet::applyJumpCaptions(const std::array<lang::JumpCommand, 8>& commands) {
  for (const lang::JumpCommand& command : commands) {
    const QString name = QString::fromLatin1(command.objectName);
    for (Entry* entry : family(name)) {
      // The offset in seconds becomes the action's data, so commandTriggered carries it as the tag
      // for every copy.
      entry->action->setData(command.offsetSeconds);
      captions_.insert(entry->action->objectName(), command.caption);
      refreshText(*entry);
    }
  }
}

bool MenuSet::setShortcutText(std::string_view item, const std::optional<input::KeyCombo>& key) {
  const auto it =
      entries_.find(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
  if (it == entries_.end()) return false;
  // This changes only the named entry, not its copies. A missing key clears the text.
  it->keyText = key ? keyComboText(*key) : QString();
  refreshText(*it);
  return true;
}

bool MenuSet::setPanelShortcutText(std::string_view knownName,
                                   const std::optional<input::KeyCombo>& key) {
  const std::string name = panelItemName(knownName);
  // An empty result from panelItemName returns false without any lookup.
  return !name.empty() && setShortcutText(name, key);
}

void MenuSet::applyEnabled(Entry& entry) {
  const bool unwired =
      entry.row->isCommandItem() && unwired_.contains(QString::fromStdString(entry.row->command()));
  // An item whose command is not wired stays disabled even when setEnabled(true) was requested.
  // The requested state is still kept, so it takes effect once a later disableUnwired call wires
  // the command.
  entry.action->setEnabled(entry.requestedEnabled && !unwired);
}

bool MenuSet::setEnabled(const QString& name, bool enabled) {
  const QList<Entry*> members = family(name);
  for (Entry* entry : members) {
    entry->requestedEnabled = enabled;
    applyEnabled(*entry);
  }
  return !members.isEmpty();
}

bool MenuSet::setChecked(const QString& name, bool checked) {
  const QList<Entry*> members = family(name);
  for (Entry* entry : members) entry->action->setChecked(checked);
  return !members.isEmpty();
}

bool MenuSet::setVisible(const QString& name, bool visible) {
  const QList<Entry*> members = family(name);
  for (Entry* entry : members) entry->action->setVisible(visible);
  return !members.isEmpty();
}

void MenuSet::disableUnwired(const QSet<QString>& wiredCommands) {
  // The unwired set is rebuilt from scratch on each call, so a command wired now is no longer held
  // back.
  unwired_.clear();
  for (const Entry& entry : std::as_const(entries_)) {
    if (!entry.row->isCommandItem()) continue;
    const QString command = QString::fromStdString(entry.row->command());
    if (!wiredCommands.contains(command)) unwired_.insert(command);
  }
  // Every entry is refreshed. Menus and non-command rows count as wired, so they simply get their
  // requested state again.
  for (Entry& entry : entries_) applyEnabled(entry);
}

int MenuSet::tag(const QString& name) const {
  const QAction* a = action(name);
  return a ? a->data().toInt() : 0;
}

QString MenuSet::command(const QString& name) const {
  const auto it = entries_.constFind(name);
  return it == entries_.constEnd() ? QString() : QString::fromStdString(it->row->command());
}

QList<QAction*> MenuSet::copies(const QString& name) const {
  QList<QAction*> result;
  const auto it = entries_.constFind(name);
  if (it == entries_.constEnd()) return result;
  for (const QString& member : families_.value(QString::fromStdString(it->row->command())))
    result.append(entries_.value(member).action);
  return result;
}

QStringList MenuSet::itemNames() const { return order_; }

}  // namespace kv::app
