/*
 * Builds the options dialog: nine pages in a stacked widget, a column of checkable page buttons
 * that switch them, a reset note, and OK and Cancel. Each showing holds the hot keys, reloads
 * every page from the main settings and centres the dialog over the main window. OK saves every
 * page into the shared OptionValues and stores them, while any other ending runs each page's
 * cancel; both endings restore the appearance page's work folder, and done releases the hot keys.
 * Texts come from the core's language pack through the shared OptionsContext, and they are
 * reapplied whenever the language service calls back.
 */
#include "options/widgets/OptionsDialog.h"

#include "core/PlayerCore.h"
#include "lang/widgets/PlainDialogs.h"
#include "media/open/DialogModes.h"
#include "options/widgets/AppearancePage.h"
#include "options/widgets/InformationPages.h"
#include "options/widgets/KeyboardOptionsPage.h"
#include "options/widgets/ParentalPage.h"
#include "options/widgets/PasswordDialog.h"
#include "options/widgets/SettingsPages.h"
#include "settings/TypedStore.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::options {

namespace {

constexpr QSize kClientSize(570, 402);
constexpr QSize kPageButtonSize(131, 39);
// Language lines of the frame.
constexpr int kCaption = 165;
constexpr int kFirstPageButton = 322;
constexpr int kOk = 285;
constexpr int kCancel = 286;
constexpr int kResetNote = 423;

}  // namespace

OptionsDialog::OptionsDialog(core::PlayerCore& core, QWidget* mainWindow)
    : QDialog(mainWindow),
      context_{core, [&core](int line) { return core.language().pack().line(line); }, mainWindow,
               [this](const QString& text) { warn(text); }},
      texts_(context_.lines),
      pageButtons_(new QButtonGroup(this)),
      stack_(new QStackedWidget(this)),
      resetNote_(new QLabel(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
  setObjectName(QStringLiteral("TForm9"));
  setModal(true);
  setSizeGripEnabled(false);

  // The order fixes each page's index. keyboardPage and parentalPage cast slots 3 and 6, and
  // appearance_ is taken inline from slot 5.
  pages_ = {
      new StartupPage(context_, stack_),         new GeneralPage(context_, stack_),
      new PlaybackPage(context_, stack_),        new KeyboardOptionsPage(context_, stack_),
      new SubtitleOptionsPage(context_, stack_), appearance_ = new AppearancePage(context_, stack_),
      new ParentalPage(context_, stack_),        new AssociationsPage(context_, stack_),
      new SystemInfoPage(context_, stack_)};
  auto* buttonColumn = new QVBoxLayout;
  buttonColumn->setSpacing(0);
  for (int tag = 0; tag < kPageCount; ++tag) {
    stack_->addWidget(pages_[std::size_t(tag)]);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("PageButton%1").arg(tag));
    button->setProperty("tag", tag);
    button->setCheckable(true);
    button->setFixedSize(kPageButtonSize);
    texts_.button(button, kFirstPageButton + tag);
    pageButtons_->addButton(button, tag);
    buttonColumn->addWidget(button);
  }
  buttonColumn->addStretch();
  pageButtons_->setExclusive(true);
  connect(pageButtons_, &QButtonGroup::idClicked, this, &OptionsDialog::showPage);
  // The keyboard page names the keys other programs hold (or says the keys are the window's
  // own only).
  connect(&core.hotKeys(), &input::HotKeys::notesChanged, this,
          [this] { setHotKeyNote(context_.core.hotKeys().serviceNote()); });

  ok_->setObjectName(QStringLiteral("OkButton"));
  cancel_->setObjectName(QStringLiteral("CloseButton"));
  texts_.button(ok_, kOk);
  texts_.button(cancel_, kCancel);
  // Default button: Enter accepts the dialog unless the key field claims the key first through its
  // ShortcutOverride handling.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &OptionsDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  resetNote_->setObjectName(QStringLiteral("ResetNote"));
  resetNote_->setWordWrap(true);
  resetNote_->hide();
  // Registered as a text setter, so the note is rebuilt on every texts_.apply(), both after load
  // and after a language switch. Example: with entries "A" and "B" it reads the kResetNote line, a
  // space and "A, B". With no entries the text is empty.
  texts_.custom([this] {
    resetNote_->setText(resetEntries_.isEmpty() ? QString()
                                                : (texts_.line(kResetNote) + QLatin1Char(' ') +
                                                   resetEntries_.join(QStringLiteral(", ")))
                                                      .trimmed());
  });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(resetNote_, 1);
  bottom->addStretch(0);  // the buttons stay at the right while the note is hidden
  for (QPushButton* button : {ok_, cancel_})
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  bottom->addWidget(ok_, 0, Qt::AlignBottom);
  bottom->addWidget(cancel_, 0, Qt::AlignBottom);
  auto* grid = new QGridLayout(this);
  grid->addLayout(buttonColumn, 0, 0);
  grid->addWidget(stack_, 0, 1);
  grid->addLayout(bottom, 1, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);

  // The destructor replaces both callbacks with empty ones, so the language service does not call
  // into a destroyed dialog.
  core.language().registerWindow(lang::TextWindow::Options,
                                 [this](const lang::LanguagePack& pack) { applyTexts(pack); });
  core.language().registerWindow(
      lang::TextWindow::Password, [this](const lang::LanguagePack& pack) {
        lang::applyPlainDialogFont(&parentalPage().passwordDialog(), pack);
        parentalPage().passwordDialog().applyTexts(context_.lines);
      });
  // Starts on page 0 with its button checked.
  showPage(0);
}

OptionsDialog::~OptionsDialog() {
  context_.core.language().registerWindow(lang::TextWindow::Options, {});
  context_.core.language().registerWindow(lang::TextWindow::Password, {});
}

void OptionsDialog::applyTexts(const lang::LanguagePack& pack) {
  lang::applyPlainDialogFont(this, pack);
  setWindowTitle(pack.line(kCaption));
  texts_.apply();
  for (OptionsPage* page : pages_) page->applyTexts();
}

bool OptionsDialog::run() {
  exec();
  // accepted_ is reset in showEvent and set only in accept, so run returns false for Cancel,
  // Escape or closing the window.
  return accepted_;
}

void OptionsDialog::setHotKeyNote(const QString& text) { keyboardPage().setHotKeyNote(text); }

int OptionsDialog::currentPage() const { return stack_->currentIndex(); }

void OptionsDialog::showPage(int page) {
  // Out-of-range numbers are ignored, which also keeps button(page) below from being null.
  if (page < 0 || page >= kPageCount) return;
  stack_->setCurrentIndex(page);
  pageButtons_->button(page)->setChecked(true);
}

KeyboardOptionsPage& OptionsDialog::keyboardPage() const {
  return *static_cast<KeyboardOptionsPage*>(pages_[3]);
}

ParentalPage& OptionsDialog::parentalPage() const { return *static_cast<ParentalPage*>(pages_[6]); }

void OptionsDialog::showEvent(QShowEvent* event) {
  // Reset on each showing, so a previous run's result and warnings do not carry over.
  accepted_ = false;
  warnings_.clear();
  // The screen saver's "running" flag of the Windows player made the system leave every key to
  // the dialog; here the key field takes what reaches the focused window, and nothing else of the
  // desktop is switched off.
  setHotKeyNote(context_.core.hotKeys().serviceNote());
  // Paired with release in done, which closing through accept, reject or done reaches.
  context_.core.hotKeys().hold();
  load();
  // At least the 570 x 402 client size, larger when the laid-out pages need more.
  resize(kClientSize.expandedTo(minimumSizeHint()));
  if (QWidget* main = context_.mainWindow)
    move(open::centreOverMain(main->frameGeometry(), main->geometry().left(), size()));
  QDialog::showEvent(event);
}

void OptionsDialog::load() {
  // Replaced from the main settings on every showing, so edits from a cancelled run are dropped.
  values_ = OptionValues::load(settings::mainSettings());
  for (OptionsPage* page : pages_) page->load(values_);
  resetEntries_ = values_.resetEntries();
  // Run after resetEntries_ is filled, so the reset note's setter sees the new list.
  texts_.apply();
  resetNote_->setVisible(!resetEntries_.isEmpty());
}

void OptionsDialog::accept() {
  // Every page writes into values_ first; only then is the whole set stored.
  for (OptionsPage* page : pages_) page->save(values_);
  values_.store(settings::mainSettings());
  appearance_->restoreWorkFolder();
  accepted_ = true;
  QDialog::accept();
}

void OptionsDialog::done(int result) {
  if (result != QDialog::Accepted) {
    // Any result other than Accepted, including Escape and closing the window, runs every page's
    // cancel.
    for (OptionsPage* page : pages_) page->cancel();
    appearance_->restoreWorkFolder();
  }
  QDialog::done(result);
  // Released only after the base done has closed the dialog.
  context_.core.hotKeys().release();
}

void OptionsDialog::warn(const QString& text) {
  warnings_ << text;
  // With this variable set, warnings are only recorded in warnings_, never shown.
  if (qEnvironmentVariableIsSet("KORVANEDVD_NO_MESSAGE_BOXES")) return;
  // Window-modal over the dialog, without a loop of its own: the key field stays as it was.
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("KorvaneDVD Orlith"), text,
                              QMessageBox::Ok, this);
  // The box deletes itself when closed, so no pointer to it is kept.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->show();
}

}  // namespace kv::options
