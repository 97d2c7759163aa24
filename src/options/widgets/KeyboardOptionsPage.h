#pragma once
// Page 3 of the options dialog: the key list of the 89 actions (rows "01:     <name>" with the
// key at the right), the key field that takes a key press, the restore buttons, the hot-key
// service's note, and the three mouse-wheel lists.

#include "input/KeyboardPage.h"
#include "options/widgets/OptionsPage.h"

#include <QLineEdit>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace kv::options {

// The key field (`Edit3`): read-only; a key press is handed over instead of typed. Tab and
// Shift+Tab still move the focus, and keys without a name (Escape, a lone modifier) go on to
// the dialog.
class KeyField : public QLineEdit {
  Q_OBJECT
 public:
  explicit KeyField(QWidget* parent = nullptr);
  // Returns whether the press was taken.
  std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKey;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class KeyboardOptionsPage : public OptionsPage {
  Q_OBJECT
 public:
  KeyboardOptionsPage(OptionsContext& context, QWidget* parent);
  void load(const OptionValues& values) override;
  void save(OptionValues& values) override;

  void setHotKeyNote(const QString& text);
  input::KeyboardPage& model() { return model_; }

 private:
  void showRows();
  void showSelected();
  bool captureKey(int key, Qt::KeyboardModifiers modifiers);

  input::KeyboardPage model_;
  QListWidget* list_;
  KeyField* field_;
  QLabel* note_;
};

}  // namespace kv::options
