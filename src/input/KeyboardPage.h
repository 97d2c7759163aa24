#pragma once
// The model behind the keyboard page of the options dialog: the working list of 89 key texts,
// the selected row, the read-only key field fed by key presses, the conflict check, the
// restore buttons and storing on OK. The dialog draws rows and shows warnings; this decides.

#include "input/ActionTable.h"
#include "input/ListNames.h"

#include <QString>
#include <QStringList>
#include <Qt>

namespace kv::settings {
class TypedStore;
}

namespace kv::input {

// Message 18 of the message table: the key-already-in-use text.
inline constexpr int kLineKeyInUse = 276;
inline constexpr const char* kApplicationTitle = "KorvaneDVD Orlith";

struct CaptureResult {
  enum class Outcome {
    Ignored,   // no named key (a lone modifier): field and list unchanged
    Conflict,  // another action holds the key: warn, field and list unchanged
    Assigned,  // stored as the selected action's key
  };
  Outcome outcome = Outcome::Ignored;
  int conflictingAction = 0;  // Conflict: its number
  QString warningCaption;     // Conflict: the message box caption
  QString warningText;        // Conflict: "\"<name>\" <key in use> <key>"
};

class KeyboardPage {
 public:
  KeyboardPage(LineLookup lines, settings::TypedStore& shortcutFile);

  // When the dialog is shown: the working list from the shortcut file, the list names (jump
  // steps as now stored), row 0 selected and its key in the field.
  void load();

  int rowCount() const { return kActionCount; }
  // Row i: "01:     <list name>" at the left edge, the working key text at the right.
  QString rowLabel(int row) const;
  QString rowKey(int row) const;
  const QStringList& workingKeys() const { return keys_; }

  // selectRow: selects a row and shows its key in the field.
  void selectRow(int row);
  int selectedRow() const { return selected_; }
  const QString& fieldText() const { return field_; }

  // captureKey: a key press in the key field.
  CaptureResult captureKey(int qtKey, Qt::KeyboardModifiers modifiers);

  // restoreAllDefaults / restoreSelectedDefault: every action, or the selected one, back to its
  // default key.
  void restoreAllDefaults();
  void restoreSelectedDefault();

  // OK: the working list into the shortcut file (numeric keys only).
  void store();

 private:
  LineLookup lines_;
  settings::TypedStore& file_;
  QStringList keys_;
  QStringList names_;
  int selected_ = 0;
  QString field_;
};

}  // namespace kv::input
