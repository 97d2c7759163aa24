// The command tables of the main window: every menu command wired so far and every skin area's
// operation. A command of the main menu and its copies (pop-up menus, control panel) run one
// handler; commands not wired yet stay disabled in the menus.

#include "app/window/MainWindow.h"

#include "app/menus/MenuSet.h"
#include "app/menus/MenuTable.h"
#include "playback/TransportTables.h"
#include "settings/SettingKeys.h"
#include "subtitles/SubtitleStyle.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>

namespace kv::app {

using namespace kv::playback;
using skin::AreaAction;
namespace keys = kv::settings::keys;

namespace {

// Menu items that show a page of the side panel.
struct PageCommand {
  const char* command;
  // Index of the side panel page to show.
  int page;
};
// The menu each menu area pops up.
struct AreaMenu {
  AreaAction action;
  std::string_view menu;
};
// areaMenu takes the first entry that matches. An action missing from this table gets no pop-up.
constexpr AreaMenu kAreaMenus[] = {
    {AreaAction::PopupMainMenu, menus::Main},
    {AreaAction::PopupSourceMenu, menus::SelectSource},
    {AreaAction::PopupDvdMenu, menus::DvdMenu},
    {AreaAction::PopupChapterMenu, menus::Chapter},
    {AreaAction::PopupBookmarkMenu, menus::Bookmark},
    {AreaAction::PopupCaptureMenu, menus::Capture},
    {AreaAction::PopupRepeatMenu, menus::PanelRepeat},
    {AreaAction::PopupEffectMenu, menus::PanelEffect},
    {AreaAction::PopupSkinMenu, menus::PanelSkin},
};
// The skin items follow the fixed items of these submenus (main window, control panel).
constexpr const char* kSkinMenus[] = {"Skins", "SkinThemes1"};
// Marks the generated skin items, so a rescan can find and remove them and ticking leaves the
// fixed items alone.
const QString kSkinItemPrefix = QStringLiteral("SkinItem");

// Page numbers 0 to 5 follow the side panel's page order and are passed to showSidePanelPage.
constexpr PageCommand kPageCommands[] = {
    {"BrowserChapter1", 0}, {"BrowserBookmark1", 1}, {"CaptureImage_2", 2},
    {"VideoPanel", 3},      {"AudioPanel", 4},       {"PlayList1", 5},
};

}  // namespace

void MainWindow::wireCommands() {
  Transport& t = core_.transport();
  // insert replaces an existing entry, so if a name is added twice only the later handler runs.
  auto add = [this](const QString& name, std::function<void(int)> run) {
    commands_.insert(name, std::move(run));
  };

  add(QStringLiteral("Play1"), [this](int) { playPause(); });
  add(QStringLiteral("Stop1"), [&t](int) { t.stop(); });
  add(QStringLiteral("Step1"), [&t](int) { t.stepFrame(); });
  // The fast-scan, speed and seek-step items come from the transport's own tables (the "1 X"
  // scan items, tag 0, are the play command).
  for (const FastScanItem& item : fastScanItems()) {
    // Tag 0 is the "1 X" scan speed. Both of its items play or pause instead of starting a fast
    // scan.
    if (item.tag == 0) {
      for (const char* name : {item.forwardName, item.backwardName})
        add(QString::fromLatin1(name), [this](int) { playPause(); });
      continue;
    }
    add(QString::fromLatin1(item.forwardName),
        [&t](int tag) { t.fastScan(ScanDirection::Forward, tag); });
    add(QString::fromLatin1(item.backwardName),
        [&t](int tag) { t.fastScan(ScanDirection::Backward, tag); });
  }
  // All three items call stepSpeed and differ only by the tag the menu passes.
  for (const char* item : {"SpeedDown", "NormalSpeed", "SpeedUp"})
    add(QString::fromLatin1(item), [&t](int tag) { t.stepSpeed(tag); });
  for (const SpeedItem& item : speedItems())
    add(QString::fromLatin1(item.name), [&t](int tag) { t.setSpeed(tag); });
  add(QStringLiteral("SpecifiedTime1"), [&t](int) { t.askGoToTime(); });
  // Both directions share one handler, so the tag alone decides how far and which way to seek.
  for (const SeekStepItem& item : seekStepItems())
    for (const char* name : {item.backwardName, item.forwardName})
      add(QString::fromLatin1(name), [&t](int tag) { t.seekBy(tag); });
  for (const char* item : {"PositionA", "PositionB", "PositionC"})
    add(QString::fromLatin1(item), [&t](int tag) { t.jumpToMark(tag); });

  add(QStringLiteral("OpenMediaFiles1"), [this](int) { open_->openMediaFile(); });
  add(QStringLiteral("DVDFromHDD1"), [this](int) { open_->openDvdFolder(); });
  add(QStringLiteral("Eject1"), [this](int) { open_->eject(); });

  add(QStringLiteral("OSDonoff1"), [this](int) { OSDonoff1Click(); });
  // Each toggle captures its own item name, which tells toggleStyle what to flip. The style is
  // applied and the controls are refreshed afterwards.
  for (const subtitles::StyleToggle& toggle : subtitles::kStyleToggles)
    add(QString::fromLatin1(toggle.menuItem.data(), int(toggle.menuItem.size())),
        [this, item = toggle.menuItem](int) {
          subtitles::toggleStyle(item, subStyle_);
          applySubtitleStyle();
          PlayScan();
        });
  for (const char* item : {"SubArrange_1", "SubArrange_2", "SubArrange_3"})
    add(QString::fromLatin1(item), [this](int tag) {
      subtitles::setAlignment(tag, subStyle_);
      applySubtitleStyle();
      PlayScan();
    });
  // The tag picks the next font size preset, which is applied for the current full-screen state.
  for (const char* item : {"SubEffect_3", "SubEffect_4", "SubEffect_5"})
    add(QString::fromLatin1(item), [this](int tag) {
      const int preset = subtitles::stepFontSizePreset(tag);
      applySubtitleUpdate(subDisplay_.applyFontSize(fullScreen_, preset));
      PlayScan();
    });
  // The stored setting follows the menu item's checked state at the moment it runs. A missing
  // action stores false.
  add(QStringLiteral("EnabledSubtitle1"), [this](int) {
    QAction* item = menus_->action(QStringLiteral("EnabledSubtitle1"));
    subtitles::storeSubtitlesShown(item && item->isChecked());
    PlayScan();
  });

  for (const PageCommand& page : kPageCommands)
    add(QString::fromLatin1(page.command), [this, n = page.page](int) { showSidePanelPage(n); });
  add(QStringLiteral("VideoWindow_7"), [this](int) { SetFullScreen(); });
  add(QStringLiteral("About1"), [this](int) { About1Click(); });
  add(QStringLiteral("N123"), [this](int) { Help1Click(); });
  add(QStringLiteral("Exit1"), [this](int) { close(); });
  add(QStringLiteral("RestoreMainForm"), [this](int) { RestoreMainFormClick(); });

  // This must come after every add: the menus disable each item whose name is not in the set, and
  // a handler added later would not re-enable it.
  QSet<QString> wired;
  for (auto it = commands_.cbegin(); it != commands_.cend(); ++it) wired.insert(it.key());
  menus_->disableUnwired(wired);
}

// Returns false for an unknown name so callers can tell that nothing ran. onMenuCommand ignores
// that result.
bool MainWindow::runCommandNamed(const QString& command, int tag) {
  const auto it = commands_.constFind(command);
  if (it == commands_.cend()) return false;
  (*it)(tag);
  return true;
}

void MainWindow::onMenuCommand(const QString& command, int tag) { runCommandNamed(command, tag); }

void MainWindow::runAreaCommand(const skin::AreaCommand& c, skin::SkinWindowKind kind) {
  Transport& t = core_.transport();
  const PlayerState& s = core_.state();
  // A release without a definition does nothing.
  if (!c.def) return;
  // Areas of the control panel go first to the advanced part. If that part handles the release,
  // the switch below is skipped.
  if (kind == skin::SkinWindowKind::ControlPanel && panel_ && panel_->advancedPart().handle(c))
    return;
  switch (c.def->action) {
    case AreaAction::None: return;
    case AreaAction::PlayIfNotPlaying:
      // playPause is called only when the state is not Playing, so pressing Play during playback
      // changes nothing. Pause below works the same way for Paused.
      if (s.playState != PlayState::Playing) playPause();
      return;
    case AreaAction::PauseIfNotPaused:
      if (s.playState != PlayState::Paused) playPause();
      return;
    case AreaAction::PlayPause: playPause(); return;
    case AreaAction::Stop: t.stop(); return;
    case AreaAction::Step: t.stepFrame(); return;
    case AreaAction::Eject: open_->eject(); return;
    case AreaAction::FastBackward: fastBackward(c.def->arg); return;
    case AreaAction::FastForward: fastForward(c.def->arg); return;
    case AreaAction::SpeedDown: t.stepSpeed(1); return;
    // The areas pass fixed tags 1 and 3 to the same stepSpeed that the menu's speed items call
    // with their own tags.
    case AreaAction::SpeedUp: t.stepSpeed(3); return;
    case AreaAction::GoToTime: t.askGoToTime(); return;
    case AreaAction::Seek: {
      // Seeking needs a running graph, so a seek bar release with nothing playing is ignored.
      if (!graphActive()) return;
      if (isDvdKind(s.sourceKind)) {
        const skin::DvdTime time = skin::dvdSeekTime(c.value, s.duration);
        // DVD times are built as hours, minutes and seconds and summed into seconds, for example 1
        // h 2 min 5 s gives 3600 + 120 + 5 = 3725. Hours are widened to 64 bits before they are
        // multiplied.
        t.seekTo(std::int64_t(time.hours) * 3600 + time.minutes * 60 + time.seconds);
      } else {
        t.seekTo(skin::seekTarget(c.value, s.duration));
      }
      return;
    }
    case AreaAction::ToggleOsd: OSDonoff1Click(); return;
    case AreaAction::FullScreen: SetFullScreen(); return;
    case AreaAction::Minimize: SetMinimize(); return;
    case AreaAction::PowerOff: close(); return;
    case AreaAction::About: About1Click(); return;
    case AreaAction::OpenHelp: Help1Click(); return;
    case AreaAction::NumberEntry:
      // Only a positive argument is typed as a number.
      if (c.def->arg > 0) t.typeNumber(c.def->arg);
      return;
    default: break;
  }
  // Actions the switch does not handle fall through to here. An action with no menu in kAreaMenus
  // gets nothing.
  if (QMenu* menu = areaMenu(c.def->action)) {
    QWidget* window =
        kind == skin::SkinWindowKind::ControlPanel && panel_ ? static_cast<QWidget*>(panel_) : this;
    // Without an explicit pop-up point, the menu opens at the area's bottom-left corner. That
    // corner is mapped to the screen from the window that owns the area: the panel for control
    // panel areas, otherwise this window.
    menu->popup(c.popupAt.isNull() ? window->mapToGlobal(c.rect.bottomLeft()) : c.popupAt);
  }
}

QMenu* MainWindow::areaMenu(AreaAction action) const {
  for (const AreaMenu& m : kAreaMenus)
    if (m.action == action)
      return menus_->menu(QString::fromLatin1(m.menu.data(), int(m.menu.size())));
  return nullptr;
}

// One radio item per skin after the fixed items of both skin submenus, the skin in force ticked.
void MainWindow::SkinListScan() {
  // Packages that fail the scan are only logged; the menus list whatever names the scan kept.
  skins_.scan([](const QString& path, const QString& error) {
    qWarning("korvanedvd: %s is no skin package: %s", qPrintable(path), qPrintable(error));
  });
  for (const char* name : kSkinMenus) {
    QMenu* menu = menus_->menu(QString::fromLatin1(name));
    if (!menu) continue;
    // Items from an earlier scan are removed first, so a rescan does not duplicate them.
    // deleteLater leaves the destruction to the event loop.
    for (QAction* old : menu->actions())
      if (old->objectName().startsWith(kSkinItemPrefix)) {
        menu->removeAction(old);
        old->deleteLater();
      }
    // The group makes the new items exclusive, so checking one unticks the others. Its parent is
    // the menu.
    auto* group = new QActionGroup(menu);
    int index = 0;
    for (const QString& skin : skins_.names()) {
      QAction* item = menu->addAction(skin);
      // Object names restart at SkinItem0 on each scan.
      item->setObjectName(kSkinItemPrefix + QString::number(index++));
      item->setCheckable(true);
      item->setActionGroup(group);
      // The skin name is captured by value, so each item switches to its own skin.
      connect(item, &QAction::triggered, this, [this, skin] { switchSkin(skin); });
    }
  }
  SkinItemScan();
}

// An item is ticked when its text equals the caption of the skin in force. All other generated
// items are unticked.
void MainWindow::SkinItemScan() {
  const QString inForce = skins_.skinInForce();
  for (const char* name : kSkinMenus)
    if (QMenu* menu = menus_->menu(QString::fromLatin1(name)))
      for (QAction* item : menu->actions())
        if (item->objectName().startsWith(kSkinItemPrefix))
          item->setChecked(item->text() == inForce);
}

void MainWindow::showSidePanelPage(int page) {
  // The side panel is shown and expanded before the page is selected, so the chosen page is
  // visible.
  showSidePanel();
  area_->sidePanel()->setCollapsed(false);  // shown and opened
  area_->sidePanel()->selectPage(page);
}

void MainWindow::playPause() { core_.transport().playPause(); }

void MainWindow::OSDonoff1Click() {
  // The flag is flipped and mirrored in the menu's check mark. Then the controls are refreshed and
  // the on-screen display is redrawn.
  osdChecked_ = !osdChecked_;
  menus_->setChecked(QStringLiteral("OSDonoff1"), osdChecked_);
  PlayScan();
  OSDUpdate();
}

void MainWindow::switchSkin(const QString& caption) {
  // switchTo calls these steps itself. They pause playback if it is running, reskin the windows,
  // refresh the controls and volume, tick the skin in force, place the panels and resume.
  skin::SwitchSteps steps;
  steps.isPlaying = [this] { return core_.state().playState == PlayState::Playing; };
  steps.pause = [this] { core_.graph().pause(); };
  steps.resume = [this] { core_.graph().run(); };
  steps.reskinWindows = [this] { applySkin(); };
  steps.refreshControls = [this] {
    PlayScan();
    // After a switch the volume is shown from the stored setting and the mute look is always
    // cleared.
    if (panel_) panel_->showVolume(settings::read(keys::audio_effects::Volume), false);
  };
  steps.tick = [this] { SkinItemScan(); };
  steps.refreshPanels = [this] { FormPosScan(); };
  skins_.switchTo(caption, steps);
  // The language is applied again after the switch, so the texts reach the newly loaded skin.
  lang_.applyLanguage();
}

}  // namespace kv::app
