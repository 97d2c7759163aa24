// The main window's start-up stages, the source and skin menus, and the shutdown.

#include "app/Features.h"
#include "app/menus/MenuSet.h"
#include "app/startup/AboutWindow.h"
#include "app/startup/TrayControl.h"
#include "app/window/AreaCommands.h"
#include "app/window/Logging.h"
#include "app/window/MainWindow.h"
#include "desktop/DesktopRegistration.h"
#include "input/system/SystemHotKeys.h"
#include "lang/widgets/LanguageMenus.h"
#include "media/SourceMenu.h"
#include "settings/SettingKeys.h"
#include "skin/widgets/PanelSettings.h"
#include "skin/widgets/SkinTooltip.h"
#include "subtitles/SubtitleStyle.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kv::app {

namespace keys = kv::settings::keys;

namespace {
// The source menus' fixed items come first; drive items follow (see media/SourceMenu.h).
constexpr const char* kSourceMenus[] = {"SelectSource1", "SelectSource2"};
// The skin items follow the fixed items of these submenus (main window, control panel).
constexpr const char* kSkinMenus[] = {"Skins", "SkinThemes1"};
const QString kSkinItemPrefix = QStringLiteral("SkinItem");
}  // namespace

void MainWindow::prepare() {
  // The skin change loads the language pack and applies the main window's texts.
  lang::LanguageController& language = core_.language();
  language.registerWindow(lang::TextWindow::MainWindow,
                          [this](const lang::LanguagePack& pack) { applyMainTexts(pack); });
  language.setJumpCaptionProcedure(
      [this](const std::array<lang::JumpCommand, 8>& jumps) { menus_->applyJumpCaptions(jumps); });
  applySkin();
  language.startUp();
  // The desktop's system-wide keys where it has them; else the keys are the windows' own.
  core_.setSystemHotKeys(input::systemHotKeyService());
  core_.hotKeys().applyKeys();
}

void MainWindow::start(ControlPanel& panel, const QStringList& arguments) {
  panel_ = &panel;
  panel.areas().lineText = [this](int n) { return line(n); };
  panel.areas().isFullScreen = [this] { return fullScreen_; };
  panel.areas().onCommand = [this](const skin::AreaCommand& c) {
    runAreaCommand(c, skin::SkinWindowKind::ControlPanel);
  };
  panel.installEventFilter(this);
  if (const Result<> applied = panel.applySkin(core_.skins().workFolder()); !applied)
    qCWarning(lcWindows, "the control panel's skin: %s", qPrintable(applied.error()));
  // The control panel has no texts of its own to apply: its tooltips are read from the pack when
  // shown, and its menus' captions come with the main window's (the one menu set).

  core_.startUp();  // codec registration
  core_.startDevices();
  placeSubtitleArea();
  applyWindowOptions();

  // The dialogs and the About window are made when first shown: nobody sees the difference,
  // and the first picture comes sooner.
  tray_ = std::make_unique<TrayControl>(windowIcon());
  tray_->setRestoreCaption(line(430));
  tray_->setWindows({this, panel_.data()});
  TrayCallbacks tray;
  tray.leaveFullScreen = [this] {
    if (fullScreen_) toggleFullScreen();
  };
  tray.hideToolTip = [] { skin::SkinTooltip::instance().hideText(); };
  tray.suspendHotKeys = [this] { core_.hotKeys().hold(); };
  tray.applyHotKeys = [this] { core_.hotKeys().release(); };
  tray_->setCallbacks(std::move(tray));

  skin::applyTooltipSetting();
  registerFeatures(*features_);
  registerWindowCommands();
  registerAreaCommands(core_);
  // Menu items nothing runs stay disabled, also when a feature registers later.
  const auto disableUnwired = [this] { menus_->disableUnwired(core_.commands().wiredControls()); };
  disableUnwired();
  connect(&core_.commands(), &input::CommandRegistry::wiringChanged, this, disableUnwired);

  // The automatic play runs once the windows are up (timer entry 8).
  core_.scheduleAutoPlay(arguments);

  // What the control panel runs after the main window's second stage.
  rebuildSourceMenus();
  core_.refresh();
  fillSkinMenus();
  languageMenus_ = std::make_unique<lang::LanguageMenus>(
      core_.language(), menus_->menu(QStringLiteral("Language1")),
      menus_->menu(QString::fromStdString(panelItemName("Language1"))), this);
  languageMenus_->fillLanguageMenus();
  lang::LanguageController::SwitchHooks languageHooks;
  languageHooks.tickLanguage = [this] { languageMenus_->tickLanguageInForce(); };
  core_.language().setSwitchHooks(std::move(languageHooks));
  placeWindows();
  // VolumeScan: the volume and mute as the audio output reports them, and the control panel's
  // volume slider moving the volume.
  connect(&core_.audio(), &audio::AudioOutput::volumeShown, &panel, &ControlPanel::showVolume);
  connect(&panel.surface(), &skin::SkinSurface::areaValueChanged, this,
          [this](const QString& area, int value) {
            if (area == QLatin1String("Volume") || area == QLatin1String("Volume_U"))
              core_.commands().run(QStringLiteral("Volume"), value);
          });
  panel.showVolume(core_.audio().volume(), core_.audio().muted());
  // The end of the second stage: the chosen file types and disc handlers made the desktop's
  // defaults (src/desktop).
  desktop::registerWithDesktop();
}

void MainWindow::applyWindowOptions() {
  const bool noScreenSaver = settings::read(keys::start_set::NoScreenSaver);
  menus_->setChecked(QStringLiteral("VideoWindow_1"), noScreenSaver);
  if (onScreenSaverOption) onScreenSaverOption(noScreenSaver);
  const bool autoHideCursor = settings::read(keys::normal_set::AutoHideCursor);
  menus_->setChecked(QStringLiteral("VideoWindow_2"), autoHideCursor);
  menus_->setEnabled(QStringLiteral("VideoWindow_3"), autoHideCursor);
  menus_->setChecked(QStringLiteral("VideoWindow_3"),
                     settings::read(keys::normal_set::AutoHidePanel));
  menus_->setChecked(QStringLiteral("EnabledSubtitle1"), settings::read(keys::subtitle::Display));
  // The alignment item the stored "Align" names, none when it names none.
  const int arrangeTag = subtitles::checkedArrangeTag();
  for (int tag = 1; tag <= 3; ++tag)
    menus_->setChecked(QStringLiteral("SubArrange_%1").arg(tag), tag == arrangeTag);
  // Again after the options dialog: the cursor's rest and the tooltips follow at once.
  if (cursorRest_) followAutoHideCursor(autoHideCursor);
  skin::applyTooltipSetting();
}

void MainWindow::rebuildSourceMenus() {
  const QStringList captions = core_.drives().captions();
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
      connect(item, &QAction::triggered, this,
              [this, driveIndex] { core_.openCommands().selectDrive(driveIndex); });
    }
  }
}

// One radio item per skin after the fixed items of both skin submenus, the skin in force ticked.
void MainWindow::fillSkinMenus() {
  core_.skins().scan([](const QString& path, const QString& error) {
    qCWarning(lcWindows, "%s is no skin package: %s", qPrintable(path), qPrintable(error));
  });
  for (const char* name : kSkinMenus) {
    QMenu* menu = menus_->menu(QString::fromLatin1(name));
    if (!menu) continue;
    for (QAction* old : menu->actions())
      if (old->objectName().startsWith(kSkinItemPrefix)) {
        menu->removeAction(old);
        old->deleteLater();
      }
    auto* group = new QActionGroup(menu);
    int index = 0;
    for (const QString& skin : core_.skins().names()) {
      QAction* item = menu->addAction(skin);
      item->setObjectName(kSkinItemPrefix + QString::number(index++));
      item->setCheckable(true);
      item->setActionGroup(group);
      connect(item, &QAction::triggered, this, [this, skin] { core_.switchSkin(skin); });
    }
  }
  tickSkinInForce();
}

void MainWindow::tickSkinInForce() {
  const QString inForce = core_.skins().skinInForce();
  for (const char* name : kSkinMenus)
    if (QMenu* menu = menus_->menu(QString::fromLatin1(name)))
      for (QAction* item : menu->actions())
        if (item->objectName().startsWith(kSkinItemPrefix))
          item->setChecked(item->text() == inForce);
}

void MainWindow::shutDown() {
  if (closed_) return;
  closed_ = true;
  skin::SkinTooltip::instance().hideText();
  area_->video()->unsetCursor();
  core_.shutDown();  // graph, subtitles, codecs, stores, skin working folder
}

}  // namespace kv::app
