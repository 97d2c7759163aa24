/*
 * Builds the parental page: an info group with the current level's caption and the user name, six
 * level buttons in a button group, and a password row with a field and a set button. load takes
 * the level and the stored digest from the values and then locks the page. Each edit of the field
 * closes the page again and restarts a single-shot timer, whose timeout compares the typed text
 * with the stored digest and opens the level buttons and set button on a match. The set button's
 * enabled state is the unlocked flag. setPassword stores a new digest from the dialog and locks
 * again, and save writes the checked level and the digest.
 */
#include "options/widgets/ParentalPage.h"

#include "options/PasswordDigest.h"
#include "options/widgets/PasswordDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

namespace kv::options {

namespace {

constexpr int kFirstLevelLine = 405;
// The typed password is checked once typing rests this long: a check costs a fraction of a
// second on purpose (the digest is slow to guess), too much for every key.
constexpr int kCheckDelayMs = 250;

// Takes the name from the password database entry of the real user id; if that lookup fails or
// gives no name it falls back to the USER variable, which can leave the result empty.
QString userName() {
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
    return QString::fromLocal8Bit(entry->pw_name);
  return qEnvironmentVariable("USER");
}

}  // namespace

ParentalPage::ParentalPage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent), dialog_(new PasswordDialog(this)), check_(new QTimer(this)) {
  QGroupBox* info = addGroup(401);
  auto* infoGrid = new QGridLayout;
  static_cast<QVBoxLayout*>(info->layout())->addLayout(infoGrid);
  current_ = new QLabel(info);
  current_->setObjectName(QStringLiteral("CurrentLevel"));
  user_ = new QLabel(info);
  user_->setObjectName(QStringLiteral("UserName"));
  infoGrid->addWidget(texts_.label(new QLabel(info), 403), 0, 0);
  infoGrid->addWidget(current_, 0, 1);
  infoGrid->addWidget(texts_.label(new QLabel(info), 402), 1, 0);
  infoGrid->addWidget(user_, 1, 1);
  infoGrid->setColumnStretch(1, 1);
  infoGrid->setHorizontalSpacing(16);

  QGroupBox* levels = addGroup(404);
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    auto* button = new QRadioButton(levels);
    button->setObjectName(QStringLiteral("LevelRadio%1").arg(i + 1));
    texts_.button(button, kFirstLevelLine + i);
    group->addButton(button, i + 1);
    levels->layout()->addWidget(button);
    levels_[std::size_t(i)] = button;
  }
  // A click passes the button's id, so the caption above follows the level just picked.
  connect(group, &QButtonGroup::idClicked, this, &ParentalPage::showLevel);
  // The current level's caption follows the language too.
  texts_.custom([this, group] {
    // checkedId is -1 while no button is checked, and then the caption is left as it is.
    if (group->checkedId() > 0) showLevel(group->checkedId());
  });

  auto* passwordRow = new QHBoxLayout;
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("PasswordEdit"));
  field_->setEchoMode(QLineEdit::Password);
  field_->setMaxLength(PasswordDialog::kMaxLength);
  setButton_ = new QPushButton(this);
  setButton_->setObjectName(QStringLiteral("SetPassword"));
  texts_.button(setButton_, 412);
  passwordRow->addWidget(texts_.label(new QLabel(this), 411));
  passwordRow->addWidget(field_, 1);
  passwordRow->addWidget(setButton_);
  static_cast<QVBoxLayout*>(layout())->addLayout(passwordRow);
  static_cast<QVBoxLayout*>(layout())->addStretch();

  // The timer is single-shot and is restarted on every edit, so only one check runs, 250 ms after
  // the last key.
  check_->setSingleShot(true);
  check_->setInterval(kCheckDelayMs);
  connect(check_, &QTimer::timeout, this, &ParentalPage::checkTypedPassword);
  connect(field_, &QLineEdit::textChanged, this, [this] {
    // What was typed before no longer counts; the check follows once typing rests.
    setUnlocked(false);
    check_->start();
  });
  connect(setButton_, &QPushButton::clicked, this, &ParentalPage::setPassword);
}

// The base bindings load first; a level outside 1..6 checks no button, and showLevel then clears
// the caption.
void ParentalPage::load(const OptionValues& values) {
  OptionsPage::load(values);
  const int level = values.number("Level");
  if (level >= 1 && level <= 6) levels_[std::size_t(level - 1)]->setChecked(true);
  showLevel(level);
  user_->setText(userName());
  stored_ = values.text("Pwd");
  // Must follow the assignment to stored_, because lock decides from it whether the page opens.
  lock();
}

// With no level button checked, Level is not written, so values keeps whatever it held.
void ParentalPage::save(OptionValues& values) {
  OptionsPage::save(values);
  for (int i = 0; i < 6; ++i)
    if (levels_[std::size_t(i)]->isChecked()) values.set("Level", i + 1);
  values.set("Pwd", stored_);
}

// setUnlocked always switches the set button together with the level buttons, so its state stands
// for both.
bool ParentalPage::unlocked() const { return setButton_->isEnabled(); }

void ParentalPage::lock() {
  // Stopping the timer keeps a check that is still pending from reopening the page after the field
  // is cleared.
  check_->stop();
  const bool hasPassword = !stored_.isEmpty();
  {
    // Blocking signals keeps clear() from firing textChanged, which would close the page and start
    // the timer again.
    const QSignalBlocker quiet(field_);
    field_->clear();
  }
  // Without a stored password the field is off and the page is open; with one, the field opens and
  // the controls wait for a match.
  field_->setEnabled(hasPassword);
  setUnlocked(!hasPassword);
}

void ParentalPage::setUnlocked(bool unlocked) {
  for (QRadioButton* button : levels_) button->setEnabled(unlocked);
  setButton_->setEnabled(unlocked);
}

void ParentalPage::checkTypedPassword() {
  const QString typed = field_->text();
  // An empty field never opens the page, whatever is stored.
  setUnlocked(!typed.isEmpty() && passwordMatches(typed, stored_));
}

void ParentalPage::setPassword() {
  // Captions are set before each ask so that they follow the current language; the dialog's title
  // is the set button's text.
  dialog_->applyTexts(context_.lines);
  if (!dialog_->ask(setButton_->text(), context_.mainWindow)) return;
  const QString digest = digestPassword(dialog_->password());
  if (digest.isEmpty()) return;  // no memory for the digest: the old password stays
  stored_ = digest;
  // With a new non-empty digest, lock opens the field and closes the controls, so the new password
  // must be typed before the level can change again.
  lock();
}

void ParentalPage::showLevel(int level) {
  current_->setText(level >= 1 && level <= 6 ? texts_.line(kFirstLevelLine + level - 1)
                                             : QString());
}

}  // namespace kv::options
