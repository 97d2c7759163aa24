/*
 * Builds the keyboard page: action rows drawn by a two-column delegate, a read-only key field that
 * hands key presses to the page, two restore buttons, a hidden note, and three wheel lists bound
 * to options. The input::KeyboardPage model holds the rows, the selection and the keys; the
 * widgets only mirror it. Selecting a row tells the model and refreshes the field. A captured key
 * goes to the model, which assigns it, rejects it with a warning, or ignores it. The keys are read
 * and stored by model_.load and model_.store, apart from the bound wheel lists.
 */
#include "options/widgets/KeyboardOptionsPage.h"

#include "settings/TypedStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::options {

namespace {

// Item data role that carries a row's key text beside its display text, the action's name.
constexpr int kKeyRole = Qt::UserRole + 1;
// Where a row's texts stand: the name 10 pixels from the left edge, the key 100 pixels before
// the right edge.
constexpr int kNameLeft = 10;
constexpr int kKeyFromRight = 100;

// Paints a row in two columns. The style draws the background and selection without text; then the
// name is drawn elided from a 10-pixel inset, and the key in a fixed 100-pixel column at the
// right. Example: a 400-pixel-wide row gives the name 400 - 10 - 100 - 4 = 286 pixels, and the key
// starts 100 pixels before r.right().
class KeyRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Text cleared so the style paints only the background and selection, not the name a second
    // time.
    background.text.clear();
    // Without a widget there is no style, and only the texts are drawn.
    QStyle* style = option.widget ? option.widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
    painter->save();
    // The pen follows the selection state so the texts stay readable on the highlight colour.
    painter->setPen(option.palette.color(
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect r = option.rect;
    const QRect nameRect(r.left() + kNameLeft, r.top(),
                         std::max(0, r.width() - kNameLeft - kKeyFromRight - 4), r.height());
    painter->drawText(
        nameRect, Qt::AlignVCenter | Qt::AlignLeft,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, nameRect.width()));
    painter->drawText(QRect(r.right() - kKeyFromRight, r.top(), kKeyFromRight, r.height()),
                      Qt::AlignVCenter | Qt::AlignLeft, index.data(kKeyRole).toString());
    painter->restore();
  }
};

}  // namespace

KeyField::KeyField(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

bool KeyField::event(QEvent* event) {
  // The dialog's shortcuts (the default button's Enter, mnemonics) must not take a key first.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() != Qt::Key_Escape && press->key() != Qt::Key_Tab &&
        press->key() != Qt::Key_Backtab) {
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void KeyField::keyPressEvent(QKeyEvent* event) {
  // Tab and Shift+Tab get the base handling, which moves the focus.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Without onKey, or when it declines, the event is ignored and propagates to the parent widgets.
  if (onKey && onKey(event->key(), event->modifiers()))
    event->accept();
  else
    event->ignore();
}

KeyboardOptionsPage::KeyboardOptionsPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent),
      model_(context.lines, settings::shortcutStore()),
      list_(new QListWidget(this)),
      field_(new KeyField(this)),
      note_(new QLabel(this)) {
  QGroupBox* keys = addGroup(374);
  auto* grid = new QGridLayout;
  static_cast<QVBoxLayout*>(keys->layout())->addLayout(grid);
  // Created on the page in the initialiser list, then moved into the group box that the grid lays
  // out.
  list_->setParent(keys);
  list_->setObjectName(QStringLiteral("ListBox1"));
  list_->setItemDelegate(new KeyRowDelegate(list_));
  list_->setUniformItemSizes(true);
  field_->setParent(keys);
  field_->setObjectName(QStringLiteral("Edit3"));
  field_->onKey = [this](int key, Qt::KeyboardModifiers modifiers) {
    return captureKey(key, modifiers);
  };
  auto* restoreAll = new QPushButton(keys);
  restoreAll->setObjectName(QStringLiteral("Button1"));
  texts_.button(restoreAll, 375);
  auto* restoreOne = new QPushButton(keys);
  restoreOne->setObjectName(QStringLiteral("Button2"));
  texts_.button(restoreOne, 376);
  grid->addWidget(list_, 0, 0, 1, 3);
  grid->addWidget(field_, 1, 0);
  grid->addWidget(restoreAll, 1, 1);
  grid->addWidget(restoreOne, 1, 2);
  grid->setColumnStretch(0, 1);
  // What the hot-key service could not have (keys other programs hold); empty until it says.
  note_->setParent(keys);
  note_->setObjectName(QStringLiteral("HotKeyNote"));
  note_->setWordWrap(true);
  note_->hide();
  keys->layout()->addWidget(note_);

  // Fires for clicks and keyboard moves in the list. The changes made in showRows and load are
  // muted by signal blockers, which is why those paths refresh the field themselves.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    model_.selectRow(row);
    field_->setText(model_.fieldText());
  });
  // Clicking a row moves the focus to the key field, so the next key press is captured for that
  // row.
  connect(list_, &QListWidget::itemClicked, this, [this] { field_->setFocus(); });
  connect(restoreAll, &QPushButton::clicked, this, [this] {
    model_.restoreAllDefaults();
    showRows();
    showSelected();
  });
  connect(restoreOne, &QPushButton::clicked, this, [this] {
    model_.restoreSelectedDefault();
    showRows();
    showSelected();
  });

  QGroupBox* wheel = addGroup(377);
  auto* wheelGrid = new QGridLayout;
  static_cast<QVBoxLayout*>(wheel->layout())->addLayout(wheelGrid);
  const std::string_view wheelKeys[] = {"Wheel", "Ctrl+Wheel", "Shift+Wheel"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(wheel);
    texts_.label(label, 378 + i);
    auto* list = new QComboBox(wheel);
    list->setObjectName(QString::fromUtf8(wheelKeys[i].data(), qsizetype(wheelKeys[i].size())));
    texts_.entries(list, 381, 3);
    bindings_.choice(list, wheelKeys[i]);
    wheelGrid->addWidget(label, i, 0);
    wheelGrid->addWidget(list, i, 1);
  }
  wheelGrid->setColumnStretch(1, 1);
}

void KeyboardOptionsPage::load(const OptionValues& values) {
  OptionsPage::load(values);
  model_.load();
  showRows();
  // Setting row 0 with signals blocked does not reach model_.selectRow; the field shows whatever
  // the model has selected.
  const QSignalBlocker quiet(list_);
  list_->setCurrentRow(0);
  showSelected();
}

void KeyboardOptionsPage::save(OptionValues& values) {
  OptionsPage::save(values);
  // The keys go to the model's own store, not into values.
  model_.store();
}

void KeyboardOptionsPage::setHotKeyNote(const QString& text) {
  note_->setText(text);
  // An empty text hides the label, so no blank space is left on the page.
  note_->setVisible(!text.isEmpty());
}

void KeyboardOptionsPage::showRows() {
  const QSignalBlocker quiet(list_);
  const int selected = model_.selectedRow();
  // Items are recreated only when the row count differs; otherwise the existing items are
  // rewritten in place.
  if (list_->count() != model_.rowCount()) {
    list_->clear();
    for (int row = 0; row < model_.rowCount(); ++row) list_->addItem(QString());
  }
  for (int row = 0; row < model_.rowCount(); ++row) {
    QListWidgetItem* item = list_->item(row);
    item->setText(model_.rowLabel(row));
    item->setData(kKeyRole, model_.rowKey(row));
  }
  // Puts back the model's selection, which clear() may have lost; blocked, so it does not call
  // selectRow again.
  list_->setCurrentRow(selected);
}

void KeyboardOptionsPage::showSelected() { field_->setText(model_.fieldText()); }

// Returns whether KeyField should accept the press.
bool KeyboardOptionsPage::captureKey(int key, Qt::KeyboardModifiers modifiers) {
  const input::CaptureResult result = model_.captureKey(key, modifiers);
  switch (result.outcome) {
    case input::CaptureResult::Outcome::Ignored: return false;
    // On a conflict the field is reset to the model's text, and the warning goes through
    // context_.warn, which the dialog records and may show in a box.
    case input::CaptureResult::Outcome::Conflict:
      field_->setText(model_.fieldText());
      context_.warn(result.warningText);
      return true;
    case input::CaptureResult::Outcome::Assigned:
      field_->setText(model_.fieldText());
      // Only the selected row's key changes, so just that item is updated rather than every row
      // through showRows.
      if (QListWidgetItem* item = list_->item(model_.selectedRow()))
        item->setData(kKeyRole, model_.rowKey(model_.selectedRow()));
      return true;
  }
  return false;
}

}  // namespace kv::options
