/*
 * Edits a working copy of the action keys for the keyboard page; nothing reaches the shortcut file
 * until store. load reads every action's key and list name into parallel lists by action order and
 * selects the first row. selectRow and the capture and restore methods keep field_ showing the
 * selected row's key. captureKey assigns a pressed key to the selected row or reports the row that
 * already has it. The restore methods fall back to the action table's default keys.
 */
#include "input/KeyboardPage.h"

#include "input/KeyText.h"
#include "input/ShortcutFile.h"

#include <utility>

namespace kv::input {

namespace {

QString defaultKey(int row) {
  // The row indexes actionTable() directly, so callers keep it in range.
  const std::string_view key = actionTable()[static_cast<std::size_t>(row)].defaultKey;
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

KeyboardPage::KeyboardPage(LineLookup lines, settings::TypedStore& shortcutFile)
    : lines_(std::move(lines)), file_(shortcutFile) {}

void KeyboardPage::load() {
  keys_.clear();
  names_.clear();
  const JumpSteps steps = readJumpSteps();
  for (const ActionDef& action : actionTable()) {
    keys_.append(readActionKey(action, file_));
    names_.append(actionListName(action, lines_, steps));
  }
  // With no rows selectRow ignores this, leaving the earlier selection.
  selectRow(0);
}

QString KeyboardPage::rowLabel(int row) const {
  if (row < 0 || row >= names_.size()) return {};
  // Row 4 reads "05:     " followed by its name.
  return QStringLiteral("%1:     %2").arg(row + 1, 2, 10, QLatin1Char('0')).arg(names_.at(row));
}

QString KeyboardPage::rowKey(int row) const {
  return row >= 0 && row < keys_.size() ? keys_.at(row) : QString();
}

void KeyboardPage::selectRow(int row) {
  if (row < 0 || row >= keys_.size()) return;
  selected_ = row;
  field_ = keys_.at(row);
}

CaptureResult KeyboardPage::captureKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  CaptureResult result;
  const std::optional<QString> text = captureKeyText(qtKey, modifiers);
  // A key without a name, or a page not loaded, returns the default result and changes nothing.
  if (!text || keys_.size() != kActionCount) return result;

  for (int row = 0; row < keys_.size(); ++row) {
    // Texts are compared exactly, letter case included.
    if (row == selected_ || keys_.at(row) != *text) continue;
    result.outcome = CaptureResult::Outcome::Conflict;
    result.conflictingAction = row + 1;
    result.warningCaption = QString::fromLatin1(kApplicationTitle);
    result.warningText = QLatin1Char('"') + names_.at(row) + QStringLiteral("\" ") +
                         lines_(kLineKeyInUse) + QLatin1Char(' ') + *text;
    // The field goes back to the selected row's key; keys_ stays unchanged.
    field_ = keys_.at(selected_);
    return result;
  }
  field_ = *text;
  keys_[selected_] = *text;
  result.outcome = CaptureResult::Outcome::Assigned;
  return result;
}

void KeyboardPage::restoreAllDefaults() {
  for (int row = 0; row < keys_.size(); ++row) keys_[row] = defaultKey(row);
  if (selected_ < keys_.size()) field_ = keys_.at(selected_);
}

void KeyboardPage::restoreSelectedDefault() {
  if (selected_ >= keys_.size()) return;
  keys_[selected_] = defaultKey(selected_);
  field_ = keys_.at(selected_);
}

void KeyboardPage::store() {
  // Rows match actions by position, as load built them.
  for (int row = 0; row < keys_.size(); ++row)
    writeActionKey(actionTable()[static_cast<std::size_t>(row)], keys_.at(row), file_);
}

}  // namespace kv::input
