/*
 * Provides the pieces the options pages are built from. PageTexts keeps one setter per translated
 * widget, runs it at once and again on each apply, and holds widgets by QPointer, so a deleted
 * widget is skipped. OptionBindings pairs a load and a save function for each control and option
 * key, and runs them in registration order. OptionsPage gives each page a zero-margin vertical
 * layout, compact group boxes and bound check boxes.
 */
#include "options/widgets/OptionsPage.h"

#include "lang/widgets/PlainDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kv::options {

namespace {
QString keyName(std::string_view key) {
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}
}  // namespace

// --- PageTexts

void PageTexts::add(std::function<void()> set) {
  set();
  // Run once when registered, so the widget has its text straight away, then kept for apply.
  setters_.push_back(std::move(set));
}

void PageTexts::apply() const {
  for (const auto& set : setters_) set();
}

QLabel* PageTexts::label(QLabel* label, int line) {
  // lines_ is called each time the setter runs, so the text follows the language in force at apply
  // time.
  add([label = QPointer<QLabel>(label), line, this] {
    if (label) label->setText(lines_(line));
  });
  return label;
}

QAbstractButton* PageTexts::button(QAbstractButton* button, int line) {
  add([button = QPointer<QAbstractButton>(button), line, this] {
    if (button) button->setText(lines_(line));
  });
  return button;
}

QGroupBox* PageTexts::group(QGroupBox* group, int line) {
  add([group = QPointer<QGroupBox>(group), line, this] {
    if (group) group->setTitle(lang::groupBoxCaption(lines_(line)));
  });
  return group;
}

QComboBox* PageTexts::entries(QComboBox* list, int firstLine, int count) {
  add([list = QPointer<QComboBox>(list), firstLine, count, this] {
    if (!list) return;
    // Signals are blocked and the current index is put back, so refilling the entries on a
    // language switch neither changes the chosen entry nor reports a change.
    const QSignalBlocker quiet(list);
    const int selected = list->currentIndex();
    list->clear();
    for (int i = 0; i < count; ++i) list->addItem(lines_(firstLine + i));
    list->setCurrentIndex(selected);
  });
  return list;
}

void PageTexts::custom(std::function<void()> set) { add(std::move(set)); }

// --- OptionBindings

void OptionBindings::check(QCheckBox* box, std::string_view key) {
  // Unlike PageTexts, bindings capture raw pointers, so a bound control has to live as long as the
  // bindings.
  custom([box, key](const OptionValues& v) { box->setChecked(v.flag(key)); },
         [box, key](OptionValues& v) { v.set(key, box->isChecked()); });
}

void OptionBindings::choice(QComboBox* list, std::string_view key) {
  custom(
      [list, key](const OptionValues& v) {
        const int value = v.number(key);
        // An out-of-range stored number clears the selection instead of picking an entry. Example:
        // 5 in a three-entry list leaves it empty, and save then writes -1.
        list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
      },
      [list, key](OptionValues& v) { v.set(key, list->currentIndex()); });
}

void OptionBindings::number(QSpinBox* field, std::string_view key) {
  custom([field, key](const OptionValues& v) { field->setValue(v.number(key)); },
         [field, key](OptionValues& v) {
           field->interpretText();  // a number typed but not yet committed counts
           v.set(key, field->value());
         });
}

void OptionBindings::text(QLineEdit* field, std::string_view key) {
  custom([field, key](const OptionValues& v) { field->setText(v.text(key)); },
         [field, key](OptionValues& v) { v.set(key, field->text()); });
}

void OptionBindings::custom(std::function<void(const OptionValues&)> load,
                            std::function<void(OptionValues&)> save) {
  bindings_.push_back({std::move(load), std::move(save)});
}

void OptionBindings::load(const OptionValues& values) const {
  // Bindings run in the order they were added, the same for load and save.
  for (const Binding& b : bindings_) b.load(values);
}

void OptionBindings::save(OptionValues& values) const {
  for (const Binding& b : bindings_) b.save(values);
}

// --- OptionsPage

OptionsPage::OptionsPage(OptionsContext& context, QWidget* parent)
    : QWidget(parent), context_(context), texts_(context.lines) {
  auto* layout = new QVBoxLayout(this);
  // Zero margins: the group boxes supply the spacing.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
}

void OptionsPage::compact(QLayout* layout) {
  // The pages keep to the dialog's 570 x 402 with the desktop's fonts: tight groups.
  layout->setContentsMargins(6, 2, 6, 4);
  layout->setSpacing(2);
  // Only grids get the 8-pixel gap between columns; other layouts keep 2 in both directions.
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) grid->setHorizontalSpacing(8);
}

QGroupBox* OptionsPage::addGroup(int captionLine) {
  auto* group = new QGroupBox(this);
  compact(new QVBoxLayout(group));
  texts_.group(group, captionLine);
  // Groups stack in the page's vertical layout in the order they are added.
  static_cast<QVBoxLayout*>(layout())->addWidget(group);
  return group;
}

QCheckBox* OptionsPage::addCheck(QGroupBox* group, int line, std::string_view key) {
  auto* box = new QCheckBox(group);
  // The option key also serves as the check box's object name.
  box->setObjectName(keyName(key));
  texts_.button(box, line);
  group->layout()->addWidget(box);
  bindings_.check(box, key);
  return box;
}

}  // namespace kv::options
