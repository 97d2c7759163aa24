// The main window's own commands (full screen, the tray, About, help, exit, the side panel's
// pages) and the skin areas' releases, both through the command registry.

#include "app/menus/MenuSet.h"
#include "app/startup/AboutWindow.h"
#include "app/startup/TrayControl.h"
#include "app/window/AreaCommands.h"
#include "app/window/MainWindow.h"
#include "platform/Folders.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QUrl>

namespace kv::app {

using skin::AreaAction;

namespace {

// The menu each menu area pops up.
struct AreaMenu {
  AreaAction action;
  std::string_view menu;
};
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

// Menu items that show a page of the side panel, in page order.
constexpr const char* kPageCommands[] = {"BrowserChapter1", "BrowserBookmark1", "CaptureImage_2",
                                         "VideoPanel",      "AudioPanel",       "PlayList1"};

}  // namespace

void MainWindow::registerWindowCommands() {
  const auto add = [this](const QString& id, const QString& control,
                          input::CommandRegistry::Handler run) {
    core_.commands().add(id, {control}, std::move(run));
    windowCommands_ << id;
  };
  add(QStringLiteral("full-screen"), QStringLiteral("VideoWindow_7"),
      [this](int) { toggleFullScreen(); });
  add(QStringLiteral("about"), QStringLiteral("About1"), [this](int) { showAbout(); });
  add(QStringLiteral("help"), QStringLiteral("N123"), [this](int) { showHelp(); });
  add(QStringLiteral("exit"), QStringLiteral("Exit1"), [this](int) { close(); });
  add(QStringLiteral("minimize"), QStringLiteral("Minimize"), [this](int) { minimizeToTray(); });
  add(QStringLiteral("restore"), QStringLiteral("RestoreMainForm"),
      [this](int) { restoreFromTray(); });
  registerWindowOptions();
  for (int page = 0; page < int(std::size(kPageCommands)); ++page)
    add(QStringLiteral("side-panel-page-%1").arg(page), QString::fromLatin1(kPageCommands[page]),
        [this, page](int) { showSidePanelPage(page); });
}

void MainWindow::runAreaCommand(const skin::AreaCommand& c, skin::SkinWindowKind kind) {
  if (!c.def) return;
  if (kind == skin::SkinWindowKind::ControlPanel && panel_ && panel_->advancedPart().handle(c))
    return;
  if (QMenu* menu = areaMenu(c.def->action)) {
    QWidget* window =
        kind == skin::SkinWindowKind::ControlPanel && panel_ ? static_cast<QWidget*>(panel_) : this;
    menu->popup(c.popupAt.isNull() ? window->mapToGlobal(c.rect.bottomLeft()) : c.popupAt);
    return;
  }
  if (const auto control = controlOfArea(c)) core_.commands().run(control->name, control->argument);
}

QMenu* MainWindow::areaMenu(AreaAction action) const {
  for (const AreaMenu& m : kAreaMenus)
    if (m.action == action)
      return menus_->menu(QString::fromLatin1(m.menu.data(), int(m.menu.size())));
  return nullptr;
}

void MainWindow::showSidePanelPage(int page) {
  area_->setSidePanelShown(true);
  area_->sidePanel()->setCollapsed(false);  // shown and opened
  area_->sidePanel()->selectPage(page);
}

void MainWindow::minimizeToTray() {
  if (tray_) tray_->minimize();
}

void MainWindow::restoreFromTray() {
  if (tray_) tray_->restore();
}

AboutWindow& MainWindow::aboutWindow() {
  if (!about_) about_ = new AboutWindow(this);
  return *about_;
}

void MainWindow::showAbout() { aboutWindow().showCentredOver(*this); }

void MainWindow::showHelp() {
  const QString help = platform::findDataFile(QStringLiteral("help/index.html"));
  if (!help.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

// Full screen: the video area leaves the skinned frame and covers the screen on its own (the
// control panel and the side panel step aside); leaving puts it back into the frame.
void MainWindow::toggleFullScreen() {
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
  // The new size re-places the subtitle area and the OSD (VideoArea::geometryChanged); the
  // subtitles take the size for the new window.
  core_.setFullScreen(fullScreen_);
  core_.refresh();  // places the OSD again, in the font for the new size
}

}  // namespace kv::app
