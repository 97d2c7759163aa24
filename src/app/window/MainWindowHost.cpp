// What the open commands, the dialog host, the keys and the transport ask of the main window,
// and the window commands of the shell (minimise to the tray, About, help, full screen).

#include "app/window/MainWindow.h"

#include "app/menus/MenuSet.h"
#include "app/startup/AboutWindow.h"
#include "app/startup/TrayControl.h"
#include "media/dialogs/FileDialog.h"
#include "media/open/DialogModes.h"
#include "media/open/DriveTray.h"
#include "platform/Folders.h"
#include "playback/TransportTables.h"
#include "skin/SkinTooltip.h"
#include "subtitles/widgets/SubtitleView.h"

#include <QAction>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <cmath>

namespace kv::app {

using namespace kv::playback;

// --- Auxiliary windows, made when first shown ---

open_dialogs::DialogHost& MainWindow::dialogHost() {
  if (!form3_) {
    form3_ = new open_dialogs::DialogHost([this](int n) { return line(n); }, *this, this);
    (void)form3_->loadSkin(
        kv::platform::joinPath(skins_.workFolder(), QStringLiteral("ChildForm.fsk")));
    form3_->runFileDialog = [this](const QStringList& filters) { return askFile(filters); };
    form3_->setWindowTitle(windowTitle());  // the skinned captions show the application title
    lang_.registerWindow(lang::TextWindow::DialogHost,
                         [this](const lang::LanguagePack&) { form3_->applyTexts(); });
  }
  return *form3_;
}

open_dialogs::FileDialog& MainWindow::fileDialog() {
  if (!form7_) {
    form7_ = new open_dialogs::FileDialog([this](int n) { return line(n); }, this);
    form7_->setWindowTitle(windowTitle());
    lang_.registerWindow(lang::TextWindow::FileDialog,
                         [this](const lang::LanguagePack&) { form7_->applyTexts(); });
  }
  return *form7_;
}

AboutWindow& MainWindow::aboutWindow() {
  if (!about_) about_ = new AboutWindow(this);
  return *about_;
}

// --- OpenHost ---

void MainWindow::startPlay() { core_.startCurrentSource(); }

bool MainWindow::graphActive() { return core_.graph().graphActive(); }

void MainWindow::stopPlayback() { core_.transport().stop(); }

void MainWindow::setMainTick(bool on) { core_.timers().setEnabled(TimerEntry::MainTick, on); }

void MainWindow::runCloseStep(open::CloseStep step) {
  FilterGraph& graph = core_.graph();
  switch (step) {
    case open::CloseStep::DefaultCursor: area_->video()->unsetCursor(); break;
    case open::CloseStep::RunGraph: graph.run(); break;
    case open::CloseStep::DetachNamedFilters:
    case open::CloseStep::DetachNamedFiltersAgain: graph.detachNamedMembers(); break;
    case open::CloseStep::StopGraph: graph.stopAndClear(); break;
    case open::CloseStep::ClearSubtitleText: clearSubtitleText(); break;
    case open::CloseStep::ZeroNavigationalSliders: setNavigationalSliders(0); break;
    case open::CloseStep::ShowSidePanel: showSidePanel(); break;
    case open::CloseStep::ClearLoadedSubtitles: clearLoadedSubtitles(); break;
    // Captures, resume state and DVD stream menus belong to subsystems that are not here yet;
    // deactivating and removing the filters is part of stopping the graph.
    default: break;
  }
}

void MainWindow::showInformation(const QString& text) { showMessageBox(text, false); }

QString MainWindow::message(int entry) { return lang_.messages().text(entry); }

void MainWindow::clearSubtitleText() { area_->subtitleView()->setDisplayText(QString()); }

void MainWindow::clearLoadedSubtitles() {
  subtitle_.clear();
  subDisplay_.reset();
}

void MainWindow::loadSubtitles(const QString& srtPath) {
  clearLoadedSubtitles();
  if (!srtPath.isEmpty()) subtitle_.load(srtPath);
}

open::MediaFileChoice MainWindow::askMediaFile() {
  open::MediaFileChoice choice;
  open_dialogs::DialogHost& host = dialogHost();
  host.setMode(open::DialogMode::OpenMedia);
  host.exec();
  choice.accepted = host.result();
  choice.mediaPath = host.mediaPath();
  choice.subtitlePath = host.subtitlePath();
  return choice;
}

QString MainWindow::askFile(const QStringList& filterEntries) {
  open_dialogs::FileDialog& dialog = fileDialog();
  dialog.setFilterEntries(filterEntries);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.chosenPath();
}

void MainWindow::moveTray(const media::DriveDevice& drive, bool open) {
  open::moveDriveTray(drive, open);
}

// --- DialogHostClient ---

void MainWindow::suspendHotKeys() { hotKeys_->suspend(); }

void MainWindow::restoreHotKeys() { hotKeys_->applyKeys(); }

// --- ActionHandler ---

bool MainWindow::isCommandEnabled(std::string_view menuItem) const {
  const QAction* item = menus_->action(QString::fromLatin1(menuItem.data(), int(menuItem.size())));
  return !item || item->isEnabled();
}

void MainWindow::runCommand(std::string_view menuItem) {
  const QString name = QString::fromLatin1(menuItem.data(), int(menuItem.size()));
  const QString command = menus_->command(name);
  runCommandNamed(command.isEmpty() ? name : command, menus_->tag(name));
}

void MainWindow::fastBackward(double rate) {
  core_.transport().fastScan(ScanDirection::Backward, int(std::lround(rate * 10)));
}

void MainWindow::fastForward(double rate) {
  core_.transport().fastScan(ScanDirection::Forward, int(std::lround(rate * 10)));
}

void MainWindow::jumpBy(int seconds) { core_.transport().seekBy(seconds); }

void MainWindow::jumpTo(int second) { core_.transport().seekTo(second); }

void MainWindow::setSpeedPermille(int permille) { core_.transport().setSpeed(permille); }

// --- TransportHost ---

void MainWindow::leaveFullScreen() {
  if (fullScreen_) SetFullScreen();
}

void MainWindow::showGoToTimeDialog() {
  dialogHost().setMode(open::DialogMode::GoToTime);
  dialogHost().exec();
}

void MainWindow::showMessage(int messageNumber) { showMessageBox(message(messageNumber), true); }

void MainWindow::clearSubtitleCue() { subDisplay_.reset(); }

void MainWindow::setNavigationalSliders(int value) {
  if (panel_) panel_->setAreaValueBoth(QStringLiteral("Navigational"), value);
}

void MainWindow::showSidePanel() { area_->setSidePanelShown(true); }

// --- Shell commands ---

void MainWindow::SetMinimize() {
  if (tray_) tray_->SetMinimize();
}

void MainWindow::RestoreMainFormClick() {
  if (tray_) tray_->restore();
}

void MainWindow::About1Click() { aboutWindow().showCentredOver(*this); }

void MainWindow::Help1Click() {
  const QString help = kv::platform::findDataFile(QStringLiteral("help/index.html"));
  if (!help.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

// Full screen: the video area leaves the skinned frame and covers the screen on its own (the
// control panel and the side panel step aside); leaving puts it back into the frame.
void MainWindow::SetFullScreen() {
  fullScreen_ = !fullScreen_;
  area_->setFullScreenLayout(fullScreen_);
  if (fullScreen_) {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (panel_) panel_->hide();
    area_->setParent(nullptr);
    area_->setWindowTitle(windowTitle());
    area_->installEventFilter(this);  // keys and the double-click still reach the player
    if (screen) area_->setGeometry(screen->geometry());
    area_->showFullScreen();
    area_->activateWindow();
  } else {
    area_->removeEventFilter(this);
    area_->showNormal();
    setClientWidget(area_);
    if (panel_ && panel_->surface().isLoaded()) panel_->show();
    activateWindow();
  }
  // The new size re-places the subtitle area and the OSD (VideoArea::geometryChanged).
  applySubtitleUpdate(subDisplay_.applyFontSize(
      fullScreen_, subtitles::clampFontSizePreset(
                       settings::read(settings::keys::subtitle::FontSizePresetIndex))));
  PlayScan();  // places the OSD again, in the font for the new size
}

}  // namespace kv::app
