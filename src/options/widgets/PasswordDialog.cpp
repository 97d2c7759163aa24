/*
 * Builds a modal dialog with two password fields, their labels and OK and Cancel buttons in a
 * grid. Every edit of either field runs follow, which opens the second field and OK from the two
 * texts. ask sets the title, remembers the main window and runs exec. showEvent clears both
 * fields, sizes the dialog from the wider label and centres it over the main window. Callers read
 * password() after ask returns true.
 */
#include "options/widgets/PasswordDialog.h"

#include "media/open/DialogModes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kv::options {

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent),
      firstLabel_(new QLabel(this)),
      secondLabel_(new QLabel(this)),
      first_(new QLineEdit(this)),
      second_(new QLineEdit(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
  setObjectName(QStringLiteral("TForm10"));
  setModal(true);
  first_->setObjectName(QStringLiteral("FirstPassword"));
  second_->setObjectName(QStringLiteral("SecondPassword"));
  ok_->setObjectName(QStringLiteral("PasswordOk"));
  cancel_->setObjectName(QStringLiteral("PasswordCancel"));
  // Both fields share masking, the length limit and the follow check.
  for (QLineEdit* field : {first_, second_}) {
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(kMaxLength);
    connect(field, &QLineEdit::textChanged, this, &PasswordDialog::follow);
  }
  auto* grid = new QGridLayout(this);
  grid->addWidget(firstLabel_, 0, 0);
  grid->addWidget(first_, 0, 1);
  grid->addWidget(secondLabel_, 1, 0);
  grid->addWidget(second_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // Enter triggers OK, but only while follow keeps it enabled.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordDialog::applyTexts(const std::function<QString(int)>& lines) {
  firstLabel_->setText(lines(411));
  secondLabel_->setText(lines(415));
  ok_->setText(lines(285));
  cancel_->setText(lines(286));
}

bool PasswordDialog::ask(const QString& title, QWidget* mainWindow) {
  setWindowTitle(title);
  mainWindow_ = mainWindow;
  return exec() == QDialog::Accepted;
}

// OK is enabled only while both fields match, so after acceptance this equals the first field too.
QString PasswordDialog::password() const { return second_->text(); }

void PasswordDialog::showEvent(QShowEvent* event) {
  // Clearing on each show keeps an earlier entry from carrying over; follow then closes the second
  // field and OK even if no textChanged fired.
  first_->clear();
  second_->clear();
  follow();
  const int labels = std::max(firstLabel_->sizeHint().width(), secondLabel_->sizeHint().width());
  // The width is the wider label plus 228 px unless the minimum hint is wider: labels of 80 px
  // give 308.
  resize(std::max(labels + kExtraWidth, minimumSizeHint().width()), sizeHint().height());
  if (mainWindow_)
    move(
        open::centreOverMain(mainWindow_->frameGeometry(), mainWindow_->geometry().left(), size()));
  QDialog::showEvent(event);
  first_->setFocus();
}

// For example, first "ab" and second "a": the second field is open but OK stays off until both
// read "ab".
void PasswordDialog::follow() {
  second_->setEnabled(!first_->text().isEmpty());
  ok_->setEnabled(!first_->text().isEmpty() && first_->text() == second_->text());
}

}  // namespace kv::options
