// What the open commands, the dialog host, the keys and the transport ask of the main window,
// and the window commands of the shell (minimise to the tray, About, help, full screen).

#include "app/window/TForm1.h"

#include "app/menus/MenuSet.h"
#include "app/startup/AboutWindow.h"
#include "app/startup/TrayControl.h"
#include "media/dialogs/TForm7.h"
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

open_dialogs::TForm3& TForm1::dialogHost() {
  if (!form3_) {
    form3_ = new open_dialogs::TForm3([this](int n) { return line(n); }, *this, this);
    form3_->loadSkin(kv::platform::joinPath(skins_.workFolder(), QStringLiteral("ChildForm.fsk")));
    form3_->runFileDialog = [this](const QStringList& filters) { return askFile(filters); };
    form3_->setWindowTitle(windowTitle());  // the skinned captions show the application title
    lang_.registerWindow(lang::TextWindow::DialogHost,
                         [this](const lang::LanguagePack&) { form3_->applyTexts(); });
  }
  return *form3_;
}

open_dialogs::TForm7& TForm1::fileDialog() {
  if (!form7_) {
    form7_ = new open_dialogs::TForm7([this](int n) { return line(n); }, this);
    form7_->setWindowTitle(windowTitle());
    lang_.registerWindow(lang::TextWindow::FileDialog,
                         [this](const lang::LanguagePack&) { form7_->applyTexts(); });
  }
  return *form7_;
}

TForm11& TForm1::aboutWindow() {
  if (!about_) about_ = new TForm11(this);
  return *about_;
}

// --- OpenHost ---

void TForm1::startPlay() { core_.startCurrentSource(); }

bool TForm1::graphActive() { return core_.graph().graphActive(); }

void TForm1::stopPlayback() { core_.transport().Stop1Click(); }

void TForm1::setMainTick(bool on) { core_.timers().setEnabled(TimerEntry::MainTick, on); }

void TForm1::runCloseStep(open::CloseStep step) {
  FilterGraph& graph = core_.graph();
  switch (step) {
    case open::CloseStep::DefaultCursor: area_->video()->unsetCursor(); break;
    case open::CloseStep::RunGraph: graph.run(); break;
    case open::CloseStep::DetachNamedFilters:
    case open::CloseStep::DetachNamedFiltersAgain: graph.FilterClear(); break;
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

void TForm1::showInformation(const QString& text) { showMessageBox(text, false); }

QString TForm1::message(int entry) { return lang_.messages().text(entry); }

void TForm1::clearSubtitleText() { area_->subtitleView()->setDisplayText(QString()); }

void TForm1::clearLoadedSubtitles() {
  subtitle_.clear();
  subDisplay_.reset();
}

void TForm1::loadSubtitles(const QString& srtPath) {
  clearLoadedSubtitles();
  if (!srtPath.isEmpty()) subtitle_.load(srtPath);
}

open::MediaFileChoice TForm1::askMediaFile() {
  open::MediaFileChoice choice;
  open_dialogs::TForm3& host = dialogHost();
  host.setMode(open::dmOpenMedia);
  host.exec();
  choice.accepted = host.result();
  choice.mediaPath = host.mediaPath();
  choice.subtitlePath = host.subtitlePath();
  return choice;
}

QString TForm1::askFile(const QStringList& filterEntries) {
  open_dialogs::TForm7& dialog = fileDialog();
  dialog.setFilterEntries(filterEntries);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.chosenPath();
}

void TForm1::moveTray(const media::DriveDevice& drive, bool open) {
  open::moveDriveTray(drive, open);
}

// --- DialogHostClient ---

void TForm1::suspendHotKeys() { hotKeys_->suspend(); }

void TForm1::restoreHotKeys() { hotKeys_->ShortCutChange(); }

// --- ActionHandler ---

bool TForm1::isCommandEnabled(std::string_view menuItem) const {
  const QAction* item = menus_->action(QString::fromLatin1(menuItem.data(), int(menuItem.size())));
  return !item || item->isEnabled();
}

void TForm1::runCommand(std::string_view menuItem) {
  const QString name = QString::fromLatin1(menuItem.data(), int(menuItem.size()));
  const QString command = menus_->command(name);
  runCommandNamed(command.isEmpty() ? name : command, menus_->tag(name));
}

void TForm1::fastBackward(double rate) {
  core_.transport().FastScanClick(ScanDirection::Backward, int(std::lround(rate * 10)));
}

void TForm1::fastForward(double rate) {
  core_.transport().FastScanClick(ScanDirection::Forward, int(std::lround(rate * 10)));
}

void TForm1::jumpBy(int seconds) { core_.transport().Backward_5Click(seconds); }

void TForm1::jumpTo(int second) { core_.transport().SetPosTo(second); }

void TForm1::setSpeedPermille(int permille) { core_.transport().N02X1Click(permille); }

// --- TransportHost ---

void TForm1::leaveFullScreen() {
  if (fullScreen_) SetFullScreen();
}

void TForm1::showGoToTimeDialog() {
  dialogHost().setMode(open::dmGoToTime);
  dialogHost().exec();
}

void TForm1::showMessage(int messageNumber) { showMessageBox(message(messageNumber), true); }

void TForm1::clearSubtitleCue() { subDisplay_.reset(); }

void TForm1::setNavigationalSliders(int value) {
  if (panel_) panel_->setAreaValueBoth(QStringLiteral("Navigational"), value);
}

void TForm1::showSidePanel() { area_->setSidePanelShown(true); }

// --- Shell commands ---

void TForm1::SetMinimize() {
  if (tray_) tray_->SetMinimize();
}

void TForm1::RestoreMainFormClick() {
  if (tray_) tray_->restore();
}

void TForm1::About1Click() { aboutWindow().showCentredOver(*this); }

void TForm1::Help1Click() {
  const QString help = kv::platform::findDataFile(QStringLiteral("help/index.html"));
  if (!help.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

// Full screen: the video area leaves the skinned frame and covers the screen on its own (the
// control panel and the side panel step aside); leaving puts it back into the frame.
void TForm1::SetFullScreen() {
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
