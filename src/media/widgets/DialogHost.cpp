/*
 * Builds the shared dialog window: an optional skin, a stacked notebook holding one placeholder
 * page per dialog mode, a check box and three buttons. Features swap their own pages in through
 * setPage. Because showEvent reads mode_ on every show, setMode must come before exec; showEvent
 * then brings up the mode's page, sets which buttons are visible, lets the page prepare and
 * centres the window. acceptPage closes with result true only when the page accepts. done sets the
 * resume answer to Resume if nothing answered it, then emits closed.
 */
#include "media/widgets/DialogHost.h"

#include "media/open/DialogModes.h"
#include "media/widgets/FileDialog.h"
#include "platform/Folders.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::open_dialogs {

DialogHost::DialogHost(LineLookup lines, QWidget* parent)
    : SkinDialog(parent), lines_(lines), texts_(std::move(lines)) {
  setObjectName(QStringLiteral("TForm3"));
  const QString fsk = QDir(platform::skinWorkFolder()).filePath(QStringLiteral("ChildForm.fsk"));
  // The skin is optional; if the file is missing or loadSkin fails, the window keeps its plain
  // look.
  if (QFileInfo::exists(fsk)) (void)loadSkin(fsk);

  // The default file dialog returns an empty path on Cancel; callers may replace it.
  runFileDialog = [this](const QStringList& filters) {
    FileDialog dialog(lines_, this);
    dialog.setFilterEntries(filters);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
  };

  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  notebook_ = new QStackedWidget(content);
  notebook_->setObjectName(QStringLiteral("spSkinNotebook1"));
  // Modes 1..kDialogModeCount each get a placeholder, so pageForMode's index is valid before any
  // feature calls setPage.
  for (int number = 1; number <= open::kDialogModeCount; ++number) {
    const auto mode = open::DialogMode(number);
    auto* empty = new QWidget(notebook_);  // until the page's feature puts its own in
    empty->setObjectName(QString(QLatin1Char(open::dialogModeInfo(mode)->pageCaption)));
    notebook_->addWidget(empty);
  }
  column->addWidget(notebook_, 1);

  checkBox_ = new QCheckBox(content);
  checkBox_->setObjectName(QStringLiteral("spSkinCheckRadioBox3"));
  ok_ = new QPushButton(QStringLiteral("Ok"), content);
  ok_->setObjectName(QStringLiteral("spSkinButton1"));
  ok_->setDefault(true);
  // Cancel's caption comes from the language lines through texts_, so applyTexts updates it; the
  // Ok buttons keep a fixed caption.
  cancel_ = texts_.text(new QPushButton(content), line::Cancel);
  cancel_->setObjectName(QStringLiteral("spSkinButton2"));
  secondOk_ = new QPushButton(QStringLiteral("Ok"), content);
  secondOk_->setObjectName(QStringLiteral("spSkinButton3"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(checkBox_);
  buttons->addStretch(1);
  for (QPushButton* b : {ok_, secondOk_, cancel_}) buttons->addWidget(b);
  column->addLayout(buttons);
  setContent(content);

  connect(ok_, &QPushButton::clicked, this, &DialogHost::acceptPage);
  // Page C's "Ok": the page takes its answer as with the first OK.
  connect(secondOk_, &QPushButton::clicked, this, &DialogHost::acceptPage);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// An unknown mode or a null page is ignored. Inserting at index moves the placeholder to index +
// 1, so the new page takes its slot before the old one is removed.
void DialogHost::setPage(open::DialogMode mode, DialogPage* page) {
  const open::DialogModeInfo* info = open::dialogModeInfo(mode);
  if (!info || !page) return;
  const int index = open::pageForMode(mode);
  QWidget* old = notebook_->widget(index);
  page->setParent(notebook_);
  page->setObjectName(QString(QLatin1Char(info->pageCaption)));
  notebook_->insertWidget(index, page);
  notebook_->removeWidget(old);
  old->deleteLater();
  // Typing in the required field updates OK, which matters for pages whose mode uses
  // WhenEditFilled.
  if (QLineEdit* field = page->requiredField())
    connect(field, &QLineEdit::textChanged, this, &DialogHost::updateOkEnabled);
}

DialogPage* DialogHost::page(open::DialogMode mode) const {
  if (!open::dialogModeInfo(mode)) return nullptr;
  // Placeholders are plain QWidgets, so the cast gives nullptr for a mode with no page set.
  return qobject_cast<DialogPage*>(notebook_->widget(open::pageForMode(mode)));
}

void DialogHost::setOkEnabled(bool enabled) { ok_->setEnabled(enabled); }

void DialogHost::updateOkEnabled() {
  const open::DialogModeInfo* info = open::dialogModeInfo(mode_);
  if (!info) return;
  switch (info->okStart) {
    case open::OkStart::Enabled: ok_->setEnabled(true); break;
    case open::OkStart::Disabled: ok_->setEnabled(false); break;
    case open::OkStart::WhenEditFilled: {
      const DialogPage* shown = page(mode_);
      const QLineEdit* edit = shown ? shown->requiredField() : nullptr;
      ok_->setEnabled(edit && !edit->text().isEmpty());
      break;
    }
  }
}

// opened is emitted even for an unknown mode, which skips all page setup and is rejected once the
// event loop runs.
void DialogHost::showEvent(QShowEvent* event) {
  const open::DialogModeInfo* info = open::dialogModeInfo(mode_);
  emit opened();
  if (info) {
    notebook_->setCurrentIndex(open::pageForMode(mode_));
    // The resume answer is reset on every show, so an earlier answer does not carry over.
    resumeAnswer_ = ResumeAnswer::Unanswered;
    ok_->setVisible(info->okAndCancel);
    cancel_->setVisible(info->okAndCancel);
    secondOk_->setVisible(info->secondOk);
    checkBox_->setVisible(info->checkBox);
    if (DialogPage* shown = page(mode_)) shown->aboutToShow(*this);
    updateOkEnabled();
    checkBox_->setFixedWidth(open::checkBoxWidth(checkBox_->text()));
    move(open::centreOverMain(mainFrame_, mainClientLeft_, size()));
    // "Don't ask me this question again" starts unticked; the resume page marks its own answer.
    if (mode_ == open::DialogMode::Resume) checkBox_->setChecked(false);
  }
  // Cleared on every show, so result() reports only the current run.
  result_ = false;
  SkinDialog::showEvent(event);
  if (!info) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void DialogHost::acceptPage() {
  DialogPage* shown = page(mode_);
  // A page that refuses leaves result_ false and the window open.
  if (shown && !shown->accept()) return;  // the page keeps the dialog open for another try
  result_ = true;
  accept();
}

void DialogHost::done(int r) {
  // Accept and reject both pass through done, so closing without the page recording an answer
  // counts as Resume.
  if (resumeAnswer_ == ResumeAnswer::Unanswered) resumeAnswer_ = ResumeAnswer::Resume;
  emit closed();
  SkinDialog::done(r);
}

}  // namespace kv::open_dialogs
