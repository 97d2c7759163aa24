#include "app/window/MainWindow.h"

#include "app/menus/MenuSet.h"
#include "app/startup/AboutWindow.h"
#include "app/startup/TrayControl.h"
#include "app/window/Logging.h"
#include "core/widgets/DroppedPaths.h"
#include "lang/LineLayout.h"
#include "lang/widgets/LanguageMenus.h"
#include "navigation/widgets/CaptionView.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "skin/Placement.h"
#include "skin/widgets/SkinMenu.h"
#include "skin/widgets/SkinPictures.h"
#include "skin/widgets/SkinTooltip.h"
#include "subtitles/widgets/SubtitleView.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

namespace kv::app {

using namespace kv::playback;

namespace {
// The pop-up menus the skins show; their submenus take the style with them.
constexpr std::string_view kTopLevelMenus[] = {
    menus::Main,        menus::SelectSource, menus::DvdMenu,  menus::Chapter,
    menus::Bookmark,    menus::Capture,      menus::Delete,   menus::Save,
    menus::PanelRepeat, menus::PanelEffect,  menus::PanelSkin};
}  // namespace

MainWindow::MainWindow(core::PlayerCore& core, QWidget* parent)
    : SkinWindow(parent), core_(core), prompts_(core, *this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("KorvaneDVD Orlith"));
  setAttribute(Qt::WA_OpaquePaintEvent);  // the skin and the video cover every pixel
  // The skin in force unpacks while the windows are built; the first skin change takes it.
  core_.unpackSkinInBackground();
  buildWindows();
  connectCore();
  core_.setPrompts(&prompts_);
}

MainWindow::~MainWindow() {
  // The core outlives the windows: it keeps nothing that calls into them.
  core_.setPrompts(nullptr);
  for (const QString& id : std::as_const(windowCommands_)) core_.commands().remove(id);
  lang::LanguageController& language = core_.language();
  language.registerWindow(lang::TextWindow::MainWindow, {});
  language.setJumpCaptionProcedure({});
  language.setSwitchHooks({});
}

void MainWindow::buildWindows() {
  area_ = new VideoArea(core_.graph().frames(), this);
  setClientWidget(area_);
  area_->video()->installEventFilter(this);
  area_->video()->setMouseTracking(true);  // the pointer selects DVD menu buttons as it moves
  connect(&core_, &core::PlayerCore::frameArrived, area_->video(), &VideoView::frameArrived);
  // The aspect mode, offsets and zoom place the picture.
  area_->video()->setPlacement([this](QSize window, double displayAspect) {
    return core_.video().placement(window, displayAspect);
  });
  connect(&core_.video(), &video::VideoDisplay::geometryChanged, area_->video(),
          qOverload<>(&QWidget::update));
  connect(area_, &VideoArea::geometryChanged, this, [this] {
    placeSubtitleArea();
    updateOsd();  // also switches the OSD font with full screen
  });
  area_->sidePanel()->onPageShown = [this](int) { updateOsd(); };
  connect(&core_.dvd(), &navigation::DvdSession::captionsChanged, this, [this] {
    area_->captionView()->showCaptions(core_.dvd().captionText(),
                                       core_.dvd().captionBackgroundTransparent());
  });
  features_ = std::make_unique<WindowFeatures>(core_, *area_->sidePanel(), prompts_);
  wheel_ = new WheelControl(core_, *this, *area_, [this] { return fullScreen_; });
  features_->setVideoWindow(area_->video());
  features_->setWindowOptionsReload([this] { applyWindowOptions(); });
  setAcceptDrops(true);

  areas_ = std::make_unique<skin::AreaController>(*this, skin::SkinWindowKind::Main);
  areas_->lineText = [this](int n) { return line(n); };
  areas_->isFullScreen = [this] { return fullScreen_; };
  areas_->onCommand = [this](const skin::AreaCommand& c) {
    runAreaCommand(c, skin::SkinWindowKind::Main);
  };

  menus_ = std::make_unique<MenuSet>(this);
  features_->setMenus(menus_.get());
  connect(
      menus_.get(), &MenuSet::commandTriggered, this,
      [this](const QString& command, int tag, QAction*) { core_.commands().run(command, tag); });
  connect(&core_, &core::PlayerCore::menuKeyChanged, this,
          [this](const QString& item, const std::optional<input::KeyCombo>& key) {
            menus_->setShortcutText(item.toStdString(), key);
          });
  connect(&prompts_, &WindowPrompts::informationShown, this,
          [this](const QString& text) { showMessageBox(text, false); });
}

void MainWindow::connectCore() {
  using core::PlayerCore;
  connect(&core_, &PlayerCore::controlsChanged, this, &MainWindow::applyControlStates);
  connect(&core_, &PlayerCore::displaysChanged, this, &MainWindow::showDisplays);
  connect(&core_, &PlayerCore::osdChanged, this, &MainWindow::updateOsd);
  connect(&core_, &PlayerCore::messageShown, this, &MainWindow::showMessageBox);
  connect(&core_, &PlayerCore::subtitleTextChanged, area_->subtitleView(),
          &subtitles::SubtitleView::setDisplayText);
  connect(&core_, &PlayerCore::subtitleFontSizeChanged, area_->subtitleView(),
          &subtitles::SubtitleView::setPointSize);
  connect(&core_, &PlayerCore::subtitleStyleChanged, this, &MainWindow::applySubtitleStyle);
  connect(&core_, &PlayerCore::fullScreenRequested, this, [this](bool on) {
    if (on != fullScreen_) toggleFullScreen();
  });
  connect(&core_, &PlayerCore::mediaTypeChanged, this, [this](const QString& code) {
    if (panel_) panel_->setAreaTextBoth(QStringLiteral("MediaType"), code);
  });
  connect(&core_, &PlayerCore::cursorResetRequested, this,
          [this] { area_->video()->unsetCursor(); });
  connect(&core_, &PlayerCore::seekBarsReset, this, [this] {
    if (panel_) panel_->setAreaValueBoth(QStringLiteral("Navigational"), 0);
  });
  connect(&core_, &PlayerCore::sidePanelRequested, this,
          [this] { area_->setSidePanelShown(true); });
  connect(&core_, &PlayerCore::drivesChanged, this, &MainWindow::rebuildSourceMenus);
  connect(&core_, &PlayerCore::attentionRequested, this, [this] { activateWindow(); });
  connect(&core_, &PlayerCore::skinChanged, this, [this] {
    applySkin();
    if (panel_) panel_->showVolume(core_.audio().volume(), core_.audio().muted());
    tickSkinInForce();
    placeWindows();
  });
}

QString MainWindow::line(int number) const { return core_.language().pack().line(number); }

void MainWindow::applySkin() {
  const skin::SkinManager::Outcome outcome = core_.takeSkinOutcome();
  const QString work = core_.skins().workFolder();
  // No working folder means no skin: nothing is loaded from anywhere else.
  const Result<> loaded = work.isEmpty()
                              ? failure(QStringLiteral("no skin working folder"))
                              : loadSkin(core_.skins().workFile(QStringLiteral("DisplayMain.fsk")));
  if (!loaded) {
    // A package the unpacking refused says why in its own words ("Cannot read archive" ...).
    const QString error = outcome.result.ok() || work.isEmpty()
                              ? loaded.error()
                              : outcome.result.error + QStringLiteral(": ") + outcome.result.detail;
    qCWarning(lcWindows, "the main window's skin: %s", qPrintable(error));
    if (!surface().isLoaded()) {
      // No skin at all (none installed, or a damaged package): the window keeps a frame of the
      // desktop's, the right button opens the main menu, and the user is told why.
      setWindowFlag(Qt::FramelessWindowHint, false);
      if (!skinErrorShown_)  // once the window is up, so the box has a window to sit on
        QTimer::singleShot(0, this, [this, error, name = core_.skins().skinInForce()] {
          showMessageBox(
              QStringLiteral("The skin could not be loaded: \"%1\" (%2)").arg(name, error), true);
        });
      skinErrorShown_ = true;
    }
  } else if (!outcome.result.ok()) {
    // The windows still have a skin (what the folder held), but the package was refused.
    showMessageBox(outcome.result.error, true);
  }
  const skin::SkinPictures pictures = skin::loadSkinPictures(work);
  area_->setLogoPicture(pictures.logo);
  const skin::SkinInfo info =
      skin::readSkinInfo(core_.skins().workFile(QStringLiteral("SkinInf.ini")));
  area_->sidePanel()->setPanelColor(info.panelArgb());
  if (auto child = skin::readSkinFile(core_.skins().workFile(QStringLiteral("ChildForm.fsk"))))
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
      qCWarning(lcWindows, "the control panel's skin: %s", qPrintable(applied.error()));
    placeWindows();
  }
  prompts_.applySkin(work);
}

void MainWindow::placeWindows() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const skin::SkinInfo info =
      skin::readSkinInfo(core_.skins().workFile(QStringLiteral("SkinInf.ini")));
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

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The right button over the picture opens the main menu, as the "Menu" area does.
  if (QMenu* menu = menus_->mainMenu()) menu->popup(event->globalPos());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  shutDown();
  event->accept();
  emit closed();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (core_.handleKey(event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  SkinWindow::keyPressEvent(event);
}

void MainWindow::wheelEvent(QWheelEvent* event) { wheel_->wheel(event); }

// DVD menu buttons follow the pointer over the picture and a left click activates them.
void MainWindow::pointerOverPicture(QMouseEvent* event) {
  VideoView* video = area_->video();
  const std::optional<QPoint> at = video->framePointAt(event->position());
  if (event->type() == QEvent::MouseMove) {
    const bool onButton = at && core_.pointerMovedOverPicture(at->x(), at->y());
    if (onButton)
      video->setCursor(Qt::PointingHandCursor);
    else
      video->unsetCursor();
  } else if (event->button() == Qt::LeftButton && at &&
             core_.pointerReleasedOverPicture(at->x(), at->y())) {
    video->unsetCursor();  // the button's work is done: a title plays or another menu shows
  }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (features_->dropHandler() && !core::droppedPaths(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList paths = core::droppedPaths(event->mimeData());
  if (!features_->dropHandler() || paths.isEmpty()) return;
  event->acceptProposedAction();
  // The picture's place, whether it shows a picture or the idle logo over it.
  const QWidget* video = area_->video();
  const QPoint onVideo = video->mapFrom(this, event->position().toPoint());
  features_->dropHandler()(paths, video->rect().contains(onVideo));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_->video()) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      toggleFullScreen();
      return true;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)
      pointerOverPicture(static_cast<QMouseEvent*>(event));
    if (event->type() == QEvent::MouseMove) pointerMovedOverVideo();
    if (event->type() == QEvent::Leave) cursorRest_->stop();  // resting elsewhere hides nothing
  }
  if (watched == area_ && fullScreen_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (core_.handleKey(key->key(), key->modifiers())) return true;
    if (key->key() == Qt::Key_Escape) {  // the way out every player offers
      toggleFullScreen();
      return true;
    }
  }
  if (panel_ && watched == panel_.data()) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (core_.handleKey(key->key(), key->modifiers())) return true;
    }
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
