// The main window's start-up stages, the device-change handler and the shutdown.

#include "app/window/MainWindow.h"

#include "app/menus/MenuSet.h"
#include "app/menus/MenuTable.h"
#include "app/startup/AboutWindow.h"
#include "app/startup/ScreenSaver.h"
#include "app/startup/TrayControl.h"
#include "app/startup/UserFolders.h"
#include "media/SourceMenu.h"
#include "media/dialogs/FileDialog.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "skin/PanelSettings.h"
#include "skin/SkinTooltip.h"

#include <QAction>
#include <QMenu>

namespace kv::app {

using namespace kv::playback;
namespace keys = kv::settings::keys;

namespace {
// The source menus' fixed items come first; drive items follow (see media/SourceMenu.h).
constexpr const char* kSourceMenus[] = {"SelectSource1", "SelectSource2"};
}  // namespace

void MainWindow::FormCreate() {
  // The skin change loads the language pack and applies the main window's texts.
  lang_.registerWindow(lang::TextWindow::MainWindow,
                       [this](const lang::LanguagePack& pack) { applyMainTexts(pack); });
  lang_.setJumpCaptionProcedure(
      [this](const std::array<lang::JumpCommand, 8>& jumps) { menus_->applyJumpCaptions(jumps); });
  applySkin();
  lang_.startUp();
  hotKeys_->applyKeys();
}

void MainWindow::WindowCreate(ControlPanel& panel, const QStringList& arguments) {
  panel_ = &panel;
  panel.areas().lineText = [this](int n) { return line(n); };
  panel.areas().isFullScreen = [this] { return fullScreen_; };
  panel.areas().onCommand = [this](const skin::AreaCommand& c) {
    runAreaCommand(c, skin::SkinWindowKind::ControlPanel);
  };
  panel.installEventFilter(this);
  if (const Result<> applied = panel.applySkin(skins_.workFolder()); !applied)
    qWarning("korvanedvd: the control panel's skin: %s", qPrintable(applied.error()));
  // The control panel has no texts of its own to apply: its tooltips are read from the pack when
  // shown, and its menus' captions come with the main window's (the one menu set).

  core_.startUp();  // codec registration

  drives_.scan(driveAccess_);
  core_.starter().setDriveTable(&drives_);  // disc sources play from these drives
  driveMonitor_ = new media::DriveMonitor(this);
  QList<media::DriveDevice> devices;
  for (const media::OpticalDrive& drive : drives_.drives()) devices << drive.device;
  driveMonitor_->watchFolderDrives(devices);
  connect(driveMonitor_, &media::DriveMonitor::mediaChanged, this, &MainWindow::deviceChanged);

  subtitles::loadFontStyle(subStyle_);
  subtitles::loadAlignment(subStyle_);
  applySubtitleStyle();
  clearSubtitleText();
  placeSubtitleArea();

  screenSaver_ = std::make_unique<ScreenSaver>();
  WindowCreateScan();
  makeUserMediaFolders();

  // The dialogs and the About window are made when first shown (dialogHost(), fileDialog(),
  // aboutWindow()): nobody sees the difference, and the first picture comes sooner.
  tray_ = std::make_unique<TrayControl>(windowIcon());
  tray_->setRestoreCaption(line(430));
  tray_->setWindows({this, panel_.data()});
  TrayCallbacks tray;
  tray.leaveFullScreen = [this] { leaveFullScreen(); };
  tray.hideToolTip = [] { skin::SkinTooltip::instance().hideText(); };
  tray.suspendHotKeys = [this] { hotKeys_->suspend(); };
  tray.applyHotKeys = [this] { hotKeys_->applyKeys(); };
  tray_->setCallbacks(std::move(tray));

  skin::applyTooltipSetting();
  wireCommands();

  // The automatic play runs once the windows are up (timer entry 8).
  core_.timers().setHandler(TimerEntry::AutoPlay,
                            [this, arguments] { open_->playAtStart(arguments); });
  core_.timers().start(TimerEntry::AutoPlay);

  // What the control panel runs after the main window's second stage.
  SourceScan();
  PlayScan();
  SkinListScan();
  languageMenus_ = std::make_unique<lang::LanguageMenus>(
      lang_, menus_->menu(QStringLiteral("Language1")),
      menus_->menu(QString::fromStdString(panelItemName("Language1"))), this);
  languageMenus_->fillLanguageMenus();
  lang::LanguageController::SwitchHooks languageHooks;
  languageHooks.tickLanguage = [this] { languageMenus_->tickLanguageInForce(); };
  lang_.setSwitchHooks(std::move(languageHooks));
  FormPosScan();
  panel.showVolume(settings::read(keys::audio_effects::Volume), false);
}

void MainWindow::WindowCreateScan() {
  menus_->setChecked(QStringLiteral("VideoWindow_1"),
                     settings::read(keys::start_set::NoScreenSaver));
  const bool autoHideCursor = settings::read(keys::normal_set::AutoHideCursor);
  menus_->setChecked(QStringLiteral("VideoWindow_2"), autoHideCursor);
  menus_->setEnabled(QStringLiteral("VideoWindow_3"), autoHideCursor);
  menus_->setChecked(QStringLiteral("VideoWindow_3"),
                     settings::read(keys::normal_set::AutoHidePanel));
  if (screenSaver_) screenSaver_->setInhibited(settings::read(keys::start_set::NoScreenSaver));
  menus_->setChecked(QStringLiteral("EnabledSubtitle1"), settings::read(keys::subtitle::Display));
}

void MainWindow::SourceScan() {
  drives_.scan(driveAccess_);
  const QStringList captions = drives_.captions();
  for (const char* name : kSourceMenus) {
    QMenu* menu = menus_->menu(QString::fromLatin1(name));
    if (!menu) continue;
    const QList<QAction*> items = menu->actions();
    const media::SourceMenuUpdate plan = media::planSourceMenu(int(items.size()), captions);
    for (int i = 0; i < plan.relabel.size(); ++i)
      items[media::kFixedSourceMenuItems + i]->setText(plan.relabel[i]);
    if (plan.removeFrom >= 0)
      for (int i = int(items.size()) - 1; i >= plan.removeFrom; --i) {
        menu->removeAction(items[i]);
        items[i]->deleteLater();
      }
    for (int i = 0; i < plan.append.size(); ++i) {
      const int driveIndex = int(plan.relabel.size()) + i;
      QAction* item = menu->addAction(plan.append[i]);
      item->setObjectName(QStringLiteral("%1Drive%2").arg(QLatin1String(name)).arg(driveIndex));
      connect(item, &QAction::triggered, this, [this, driveIndex] { open_->selectDrive(driveIndex); });
    }
  }
}

void MainWindow::deviceChanged(const QString& driveName) {
  const int index = drives_.indexOfName(driveName);
  const bool wasLoaded = index >= 0 && drives_.at(index)->discType != media::DiscType::None;
  SourceScan();
  const int now = drives_.indexOfName(driveName);
  const bool loaded = now >= 0 && drives_.at(now)->discType != media::DiscType::None;
  if (wasLoaded && !loaded) {
    // A disc went away: a disc source stops; files play on.
    if (core_.graph().graphActive() && isDiscKind(core_.state().sourceKind))
      core_.transport().stop();
    return;
  }
  if (!loaded) return;
  activateWindow();
  if (!settings::read(keys::player::AutoScanDrives)) return;
  for (int i = 0; i < drives_.count(); ++i) {
    const media::DiscType type = drives_.at(i)->discType;
    if (type < media::DiscType::DvdMovie || type > media::DiscType::AudioCd) continue;
    PlayerState& s = core_.state();
    s.driveIndex = i;
    if (s.sourceKind == media::SourceKind::None) s.sourceKind = media::sourceKindForDisc(type);
    clearSubtitleText();
    open_->playCurrentSource();  // starts the disc when nothing plays; a playing source goes on
    return;
  }
}

void MainWindow::CloseClear() {
  if (closed_) return;
  closed_ = true;
  skin::SkinTooltip::instance().hideText();
  saveResumeState();
  area_->video()->unsetCursor();
  PlayerState& s = core_.state();
  if (core_.graph().graphActive()) {
    if (s.playState == PlayState::Paused) core_.graph().run();
    core_.graph().stopAndClear();
  }
  clearSubtitleText();
  subtitle_.clear();
  for (TimerEntry entry : {TimerEntry::MainTick, TimerEntry::AutoPlay})
    core_.timers().setEnabled(entry, false);
  screenSaver_.reset();  // the screen saver is allowed again
  if (settings::read(keys::start_set::AutoSkinChange)) skins_.autoChangeAtExit();
  core_.shutDown();  // codecs unregistered, stores written, skin working folder removed
  skins_.cleanUp();
}

}  // namespace kv::app
