#pragma once
// What the options dialog's pages share: the texts each control takes from language lines
// (applied again after a language switch), the bindings of controls to option values (loaded
// when the dialog is shown, saved on OK), and the page interface.

#include "options/OptionValues.h"

#include <QWidget>

#include <functional>
#include <string_view>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QSpinBox;

namespace kv::core {
class PlayerCore;
}

namespace kv::options {

using LineLookup = std::function<QString(int line)>;

// Texts from language lines, set now and again at every apply().
class PageTexts {
 public:
  explicit PageTexts(LineLookup lines) : lines_(std::move(lines)) {}

  QLabel* label(QLabel* label, int line);
  QAbstractButton* button(QAbstractButton* button, int line);
  // Group captions get one space each side.
  QGroupBox* group(QGroupBox* group, int line);
  // A list of consecutive lines, refilled in line order; the selected entry stays selected.
  QComboBox* entries(QComboBox* list, int firstLine, int count);
  void custom(std::function<void()> set);

  QString line(int number) const { return lines_(number); }
  void apply() const;

 private:
  void add(std::function<void()> set);
  LineLookup lines_;
  std::vector<std::function<void()>> setters_;
};

// Controls bound to option values: loaded when the dialog is shown, saved on OK.
class OptionBindings {
 public:
  void check(QCheckBox* box, std::string_view key);
  // A drop-down list of integers: entry = value; a value without an entry selects nothing, and
  // then -1 is saved.
  void choice(QComboBox* list, std::string_view key);
  void number(QSpinBox* field, std::string_view key);
  void text(QLineEdit* field, std::string_view key);
  void custom(std::function<void(const OptionValues&)> load,
              std::function<void(OptionValues&)> save);

  void load(const OptionValues& values) const;
  void save(OptionValues& values) const;

 private:
  struct Binding {
    std::function<void(const OptionValues&)> load;
    std::function<void(OptionValues&)> save;
  };
  std::vector<Binding> bindings_;
};

// What a page reaches: the player core, the language lines, the main window, and a warning box
// over the dialog.
struct OptionsContext {
  core::PlayerCore& core;
  LineLookup lines;
  QWidget* mainWindow;
  std::function<void(const QString& text)> warn;
};

class OptionsPage : public QWidget {
  Q_OBJECT
 public:
  OptionsPage(OptionsContext& context, QWidget* parent);

  // The dialog is shown: every control from the values (and the page's own files).
  virtual void load(const OptionValues& values) { bindings_.load(values); }
  // OK: every control into the values (the page's own files are written here too).
  virtual void save(OptionValues& values) { bindings_.save(values); }
  // Cancel: whatever the page changed outside the values goes back.
  virtual void cancel() {}
  void applyTexts() const { texts_.apply(); }
  // The pages' tight spacing inside their groups.
  static void compact(QLayout* layout);

 protected:
  // A group box with a vertical layout, captioned by a line.
  QGroupBox* addGroup(int captionLine);
  QCheckBox* addCheck(QGroupBox* group, int line, std::string_view key);

  OptionsContext& context_;
  PageTexts texts_;
  OptionBindings bindings_;
};

}  // namespace kv::options
