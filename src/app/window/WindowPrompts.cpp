#include "app/window/WindowPrompts.h"

#include "marks/widgets/ResumePage.h"

#include "media/widgets/DialogHost.h"
#include "media/widgets/FileDialog.h"
#include "media/widgets/OpenMediaPage.h"
#include "platform/Folders.h"
#include "playback/widgets/GoToTimePage.h"

#include <QFileDialog>
#include <QWidget>

namespace kv::app {

WindowPrompts::WindowPrompts(core::PlayerCore& core, QWidget& mainWindow)
    : QObject(&mainWindow), core_(core), mainWindow_(mainWindow) {}

WindowPrompts::~WindowPrompts() {
  // The dialogs go with the main window; the language controller lives on in the core.
  core_.language().registerWindow(lang::TextWindow::DialogHost, {});
  core_.language().registerWindow(lang::TextWindow::FileDialog, {});
}

QString WindowPrompts::line(int number) const { return core_.language().pack().line(number); }

open_dialogs::DialogHost& WindowPrompts::dialogHost() {
  if (!host_) {
    host_ = new open_dialogs::DialogHost([this](int n) { return line(n); }, &mainWindow_);
    (void)host_->loadSkin(core_.skins().workFile(QStringLiteral("ChildForm.fsk")));
    host_->runFileDialog = [this](const QStringList& filters) { return chooseFile(filters); };
    host_->setWindowTitle(mainWindow_.windowTitle());  // the skinned captions show the title
    // The hot keys step aside while a page may take key presses.
    connect(host_, &open_dialogs::DialogHost::opened, this, [this] {
      if (hostHoldsKeys_) return;
      hostHoldsKeys_ = true;
      core_.hotKeys().hold();
    });
    connect(host_, &open_dialogs::DialogHost::closed, this, [this] {
      if (!hostHoldsKeys_) return;
      hostHoldsKeys_ = false;
      core_.hotKeys().release();
    });
    for (const auto& [mode, factory] : pages_) host_->setPage(mode, factory(*host_));
    core_.language().registerWindow(lang::TextWindow::DialogHost,
                                    [this](const lang::LanguagePack&) { host_->applyTexts(); });
  }
  return *host_;
}

void WindowPrompts::addDialogPage(open::DialogMode mode,
                                  core::FeatureRegistry::DialogPageFactory factory) {
  if (host_ && factory) host_->setPage(mode, factory(*host_));
  pages_[mode] = std::move(factory);
}

open_dialogs::FileDialog& WindowPrompts::fileDialog() {
  if (!files_) {
    files_ = new open_dialogs::FileDialog([this](int n) { return line(n); }, &mainWindow_);
    files_->setWindowTitle(mainWindow_.windowTitle());
    core_.language().registerWindow(lang::TextWindow::FileDialog,
                                    [this](const lang::LanguagePack&) { files_->applyTexts(); });
  }
  return *files_;
}

void WindowPrompts::applySkin(const QString& workFolder) {
  if (workFolder.isEmpty()) return;  // no working folder, no skin
  const QString fsk = platform::joinPath(workFolder, QStringLiteral("ChildForm.fsk"));
  if (host_) (void)host_->loadSkin(fsk);
  if (files_) (void)files_->loadSkin(fsk);
}

QString WindowPrompts::chooseFolder(const QString& startFolder) {
  QFileDialog browser(&mainWindow_, mainWindow_.windowTitle(), startFolder);
  browser.setObjectName(QStringLiteral("FolderBrowser"));
  browser.setFileMode(QFileDialog::Directory);
  browser.setOption(QFileDialog::ShowDirsOnly);
  // Our own dialog, not the desktop's, so the hot keys' pause and the tests reach it.
  browser.setOption(QFileDialog::DontUseNativeDialog);
  core_.hotKeys().hold();
  const bool chosen = browser.exec() == QDialog::Accepted && !browser.selectedFiles().isEmpty();
  core_.hotKeys().release();
  return chosen ? browser.selectedFiles().constFirst() : QString();
}

core::MediaFileChoice WindowPrompts::chooseMediaFile() {
  open_dialogs::DialogHost& host = dialogHost();
  const auto* page = host.page<open_dialogs::OpenMediaPage>(open::DialogMode::OpenMedia);
  if (!page) return {};
  host.setMode(open::DialogMode::OpenMedia);
  host.placeOver(mainWindow_.frameGeometry(), mainWindow_.geometry().left());
  host.exec();
  return {host.result(), page->mediaPath(), page->subtitlePath()};
}

QString WindowPrompts::chooseFile(const QStringList& filterEntries) {
  open_dialogs::FileDialog& dialog = fileDialog();
  dialog.setFilterEntries(filterEntries);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.chosenPath();
}

std::optional<std::int64_t> WindowPrompts::chooseTime(std::int64_t duration) {
  open_dialogs::DialogHost& host = dialogHost();
  auto* page = host.page<playback::GoToTimePage>(open::DialogMode::GoToTime);
  if (!page) return std::nullopt;
  host.setMode(open::DialogMode::GoToTime);
  page->setDuration(duration);
  host.placeOver(mainWindow_.frameGeometry(), mainWindow_.geometry().left());
  std::optional<std::int64_t> chosen;
  const auto connections = {connect(page, &playback::GoToTimePage::timeChosen, this,
                                    [&chosen](std::int64_t second) { chosen = second; }),
                            connect(page, &playback::GoToTimePage::informationShown, this,
                                    &WindowPrompts::informationShown)};
  host.exec();
  for (const QMetaObject::Connection& c : connections) disconnect(c);
  return chosen;
}

std::optional<core::ResumeChoice> WindowPrompts::askResume(bool resumePreselected) {
  open_dialogs::DialogHost& host = dialogHost();
  auto* page = host.page<marks::ResumePage>(open::DialogMode::Resume);
  if (!page) return std::nullopt;
  host.setMode(open::DialogMode::Resume);
  page->forgetChoice();
  page->preselect(resumePreselected);
  host.placeOver(mainWindow_.frameGeometry(), mainWindow_.geometry().left());
  host.exec();
  // Closed another way than "Ok": from the beginning.
  return host.result() ? page->choice() : std::nullopt;
}

bool WindowPrompts::showPage(open::DialogMode mode) {
  open_dialogs::DialogHost& host = dialogHost();
  if (!host.page(mode)) return false;
  host.setMode(mode);
  host.placeOver(mainWindow_.frameGeometry(), mainWindow_.geometry().left());
  host.exec();
  return host.result();
}

}  // namespace kv::app
