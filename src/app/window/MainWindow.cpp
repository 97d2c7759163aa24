#include "app/window/MainWindow.h"

#include "app/menus/MenuSet.h"
#include "app/menus/MenuTable.h"
#include "app/startup/AboutWindow.h"
#include "app/startup/ScreenSaver.h"
#include "app/startup/TrayControl.h"
#include "lang/LineLayout.h"
#include "media/dialogs/FileDialog.h"
#include "platform/Folders.h"
#include "skin/Placement.h"
#include "skin/SkinMenu.h"
#include "skin/SkinPictures.h"
#include "skin/SkinTooltip.h"
#include "status/widgets/OsdLabel.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace kv::app {

using namespace kv::playback;

namespace {
// The pop-up menus the skins show; their submenus take the style with them.
constexpr std::string_view kTopLevelMenus[] = {
    menus::Main,        menus::SelectSource, menus::DvdMenu,  menus::Chapter,
    menus::Bookmark,    menus::Capture,      menus::Delete,   menus::Save,
    menus::PanelRepeat, menus::PanelEffect,  menus::PanelSkin};
}  // namespace

MainWindow::MainWindow(PlayerCore& core, QWidget* parent)
    : SkinWindow(parent),
      core_(core),
      skins_(skinPrefs_),
      lang_(lang::PackCatalog::withFolders(lang::PackCatalog::defaultFolders()),
            settings::mainSettings()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("KorvaneDVD Orlith"));
  setAttribute(Qt::WA_OpaquePaintEvent);  // the skin and the video cover every pixel
  // The skin in force unpacks while the windows are built; the first skin change takes it.
  pendingSkin_ = skins_.applySkinInForceInBackground();
  buildWindows();
}

MainWindow::~MainWindow() {
  core_.setWindowHost(nullptr);
  core_.setTickHooks(nullptr);
  core_.startHooks() = {};
  core_.statusHooks() = {};
}

void MainWindow::buildWindows() {
  area_ = new VideoArea(core_.graph().frames(), this);
  setClientWidget(area_);
  area_->video()->installEventFilter(this);
  connect(&core_, &PlayerCore::frameArrived, area_->video(), &VideoView::frameArrived);
  connect(area_, &VideoArea::geometryChanged, this, [this] {
    placeSubtitleArea();
    OSDUpdate();  // also switches the OSD font with full screen
  });
  area_->sidePanel()->onPageShown = [this](int) { OSDUpdate(); };

  areas_ = std::make_unique<skin::AreaController>(*this, skin::SkinWindowKind::Main);
  areas_->lineText = [this](int n) { return line(n); };
  areas_->isFullScreen = [this] { return fullScreen_; };
  areas_->onCommand = [this](const skin::AreaCommand& c) {
    runAreaCommand(c, skin::SkinWindowKind::Main);
  };

  menus_ = std::make_unique<MenuSet>(this);
  connect(menus_.get(), &MenuSet::commandTriggered, this,
          [this](const QString& command, int tag, QAction*) { onMenuCommand(command, tag); });

  hotKeys_ = std::make_unique<input::HotKeys>(
      keyService_, *this, [this](std::string_view item, const std::optional<input::KeyCombo>& key) {
        menus_->setShortcutText(item, key);
      });
  open_ = std::make_unique<open::OpenCommands>(*this, this);

  // The core calls back into the window for everything that shows.
  core_.setWindowHost(this);
  core_.setTickHooks(this);
  status::StatusHooks& sh = core_.statusHooks();
  sh.subtitlesLoaded = [this] { return !subtitle_.isEmpty(); };
  sh.clearSubtitleText = [this] { clearSubtitleText(); };
  MediaStarter::Hooks& st = core_.startHooks();
  st.refresh = [this] { PlayScan(); };
  st.isFullScreen = [this] { return fullScreen_; };
  st.enterFullScreen = [this] {
    if (!fullScreen_) SetFullScreen();
  };
  st.subtitlesHaveLines = [this] { return !subtitle_.isEmpty(); };
  st.loadEntrySubtitles = [this](const QString& mediaPath) {
    loadSubtitles(open::subtitleBesideMedia(mediaPath));
    return !subtitle_.isEmpty();
  };
  st.setSubtitlesActive = [this](bool active) { subDisplay_.setActive(active); };
  st.showMessage = [this](const QString& caption, const QString& text) {
    (void)caption;  // graph-building errors are captioned "Error" by the box itself
    showMessageBox(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')), true);
  };
  st.startTimer = [this](TimerEntry entry) { core_.timers().start(entry); };
  st.setMediaTypeLabel = [this](const QString& type) {
    if (panel_) panel_->setAreaTextBoth(QStringLiteral("MediaType"), type);
  };
  connect(&core_.status(), &status::StatusController::displaysChanged, this, &MainWindow::showDisplays);
}

QString MainWindow::line(int number) const { return lang_.pack().line(number); }

void MainWindow::applySkin() {
  const skin::SkinManager::Outcome outcome =
      pendingSkin_.valid() ? pendingSkin_.get() : skins_.applySkinInForce();
  if (!outcome.result.ok() && outcome.unpacked == false && !outcome.result.error.isEmpty())
    showMessageBox(outcome.result.error, true);
  const QString work = skins_.workFolder();
  if (const Result<> loaded =
          loadSkin(kv::platform::joinPath(work, QStringLiteral("DisplayMain.fsk")));
      !loaded) {
    const QString& error = loaded.error();
    qWarning("korvanedvd: the main window's skin: %s", qPrintable(error));
    if (!surface().isLoaded()) {
      // No skin at all (none installed, or a damaged package): the window keeps a frame of the
      // desktop's, the right button opens the main menu, and the user is told why.
      setWindowFlag(Qt::FramelessWindowHint, false);
      if (!skinErrorShown_)  // once the window is up, so the box has a window to sit on
        QTimer::singleShot(0, this, [this, error, name = skins_.skinInForce()] {
          showMessageBox(
              QStringLiteral("The skin could not be loaded: \"%1\" (%2)").arg(name, error), true);
        });
      skinErrorShown_ = true;
    }
  }
  const skin::SkinPictures pictures = skin::loadSkinPictures(work);
  area_->setLogoPicture(pictures.logo);
  const skin::SkinInfo info =
      skin::readSkinInfo(kv::platform::joinPath(work, QStringLiteral("SkinInf.ini")));
  area_->sidePanel()->setPanelColor(info.panelArgb());
  if (auto child =
          skin::readSkinFile(kv::platform::joinPath(work, QStringLiteral("ChildForm.fsk"))))
    skin::SkinTooltip::instance().setStyle(child->tooltip, child->fontFamily, 12);
  if (surface().isLoaded()) {  // the menus and the side panel take the main window's colours
    const skin::MenuStyle& style = surface().skinFile().menu;
    for (std::string_view name : kTopLevelMenus)
      if (QMenu* menu = menus_->menu(QString::fromLatin1(name.data(), int(name.size()))))
        skin::applyMenuStyle(menu, style);
    area_->sidePanel()->setColors(style.background, style.text, style.border);
  }
  if (panel_) {
    if (const Result<> applied = panel_->applySkin(work); !applied)
      qWarning("korvanedvd: the control panel's skin: %s", qPrintable(applied.error()));
    FormPosScan();
  }
  for (skin::SkinDialog* dialog :
       {static_cast<skin::SkinDialog*>(form3_), static_cast<skin::SkinDialog*>(form7_)})
    if (dialog)
      (void)dialog->loadSkin(kv::platform::joinPath(work, QStringLiteral("ChildForm.fsk")));
}

void MainWindow::FormPosScan() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const skin::SkinInfo info = skin::readSkinInfo(
      kv::platform::joinPath(skins_.workFolder(), QStringLiteral("SkinInf.ini")));
  const skin::Placement place = skin::placeWindows(screen->availableGeometry(), info.formPos);
  if (!fullScreen_) setGeometry(place.mainWindow);
  if (panel_) panel_->move(place.controlPanel);
}

void MainWindow::applyMainTexts(const lang::LanguagePack& pack) {
  menus_->applyTexts([&pack](int n) { return pack.line(n); });
  std::array<QString, kSidePanelPages> pages;
  for (int i = 0; i < kSidePanelPages; ++i)
    pages[size_t(i)] = pack.line(lang::kPanelPageLines[size_t(i)]);
  area_->sidePanel()->setPageCaptions(pages);
  if (tray_) tray_->setRestoreCaption(pack.line(430));
}

void MainWindow::popupMenu(QMenu* menu, skin::SkinWindow& window, skin::SkinWindowKind kind,
                       const QRect& rect) {
  if (!menu) return;
  skin::popupAreaMenu(menu, &window, kind, rect);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The right button over the picture opens the main menu, as the "Menu" area does.
  if (QMenu* menu = menus_->mainMenu()) menu->popup(event->globalPos());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  CloseClear();
  event->accept();
  emit closed();
}

bool MainWindow::handleActionKey(QKeyEvent* event) {
  // Keys of the actions reach the player while one of its windows has the focus.
  const quint16 id = keyService_.identifierFor(event->key(), event->modifiers());
  if (!id) return false;
  hotKeys_->onHotKeyPressed(event->key(), id);
  return true;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (handleActionKey(event)) {
    event->accept();
    return;
  }
  SkinWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_->video() && event->type() == QEvent::MouseButtonDblClick) {
    SetFullScreen();
    return true;
  }
  if (watched == area_ && fullScreen_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (handleActionKey(key)) return true;
    if (key->key() == Qt::Key_Escape) {  // the way out every player offers
      SetFullScreen();
      return true;
    }
  }
  if (panel_ && watched == panel_.data()) {
    if (event->type() == QEvent::KeyPress && handleActionKey(static_cast<QKeyEvent*>(event)))
      return true;
    // The control panel's right-click menu is the main menu.
    if (event->type() == QEvent::ContextMenu) {
      if (QMenu* menu = menus_->mainMenu())
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
  }
  return SkinWindow::eventFilter(watched, event);
}

}  // namespace kv::app
