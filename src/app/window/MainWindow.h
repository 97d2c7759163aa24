#pragma once
// The main window: the skinned frame around the video area and the side panel, with the menus.
// A thin host over the player core: it shows what the core's signals say, hands menus, skin
// areas and keys to the core's command registry, and answers the core's questions through
// WindowPrompts. Everything the player decides lives in the core.
//
// Its work is split by concern: MainWindow.cpp (creation, layout, skin, texts, events),
// MainWindowStartup.cpp (the start-up stages, the source and skin menus, the shutdown),
// MainWindowDisplay.cpp (control states, displays, the on-screen display, subtitles, messages)
// and WindowCommands.cpp (the window's own commands and the skin areas).

#include "app/window/ControlPanel.h"
#include "app/window/DesktopPlayback.h"
#include "app/window/VideoArea.h"
#include "app/window/WheelControl.h"
#include "app/window/WindowFeatures.h"
#include "app/window/WindowPrompts.h"
#include "core/PlayerCore.h"
#include "skin/widgets/AreaController.h"
#include "skin/widgets/SkinWindow.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;
class QMouseEvent;

namespace kv::lang {
class LanguageMenus;
}

namespace kv::app {

class MenuSet;
class TrayControl;
class AboutWindow;

class MainWindow : public skin::SkinWindow {
  Q_OBJECT
 public:
  explicit MainWindow(core::PlayerCore& core, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up, first stage: the skin in force, the language's texts, the hot keys.
  void prepare();
  // Second stage, run while the control panel is created: the core's devices, the windows'
  // commands and menus, then the automatic play 880 ms later with `arguments` (the command
  // line).
  void start(ControlPanel& panel, const QStringList& arguments);
  // Shutdown: the player core stops and writes its stores. Runs once.
  void shutDown();

  // --- What tests and the program reach
  core::PlayerCore& core() { return core_; }
  VideoArea& videoArea() { return *area_; }
  ControlPanel* controlPanel() { return panel_; }
  MenuSet& menus() { return *menus_; }
  open_dialogs::DialogHost& dialogHost() { return prompts_.dialogHost(); }
  open_dialogs::FileDialog& fileDialog() { return prompts_.fileDialog(); }
  AboutWindow& aboutWindow();
  WheelControl& wheelControl() { return *wheel_; }
  // Where the features put their commands and pages (the program's features register at
  // start()).
  core::FeatureRegistry& features() { return *features_; }
  bool isFullScreen() const { return fullScreen_; }
  // A shown message box is recorded here (tests read it; the box itself shows as well unless
  // KORVANEDVD_NO_MESSAGE_BOXES is set).
  QStringList shownMessages() const { return shownMessages_; }

  // The operation a skin area's release asks for.
  void runAreaCommand(const skin::AreaCommand& command, skin::SkinWindowKind window);

  // --- The window's own operations
  void toggleFullScreen();
  void minimizeToTray();
  void restoreFromTray();
  void showAbout();
  void showHelp();

  // The screen saver's switch (`VideoWindow_1`) reaches the inhibition main() holds.
  std::function<void(bool inhibit)> onScreenSaverOption;

 signals:
  // The main window is closing (normal shutdown), after shutDown().
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Files and folders from the file manager go to the feature that takes drops.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // MainWindow.cpp
  void buildWindows();
  void connectCore();
  void applySkin();
  void placeWindows();
  void applyMainTexts(const lang::LanguagePack& pack);
  QString line(int number) const;
  void pointerOverPicture(QMouseEvent* event);
  // WindowOptions.cpp: the video window menu's options (screen saver, the cursor and the side
  // panel hidden after the pointer rests over the picture).
  void registerWindowOptions();
  void pointerMovedOverVideo();
  void pointerRested();
  // The cursor's rest after "AutoHideCursor" was set anew (none when off).
  void followAutoHideCursor(bool hide);
  // The picture to the desktop or back to this window, as the video display now says.
  void followDesktopPlayback();

  // MainWindowStartup.cpp
  // The window's options from the settings (start-up, and after the options dialog).
  void applyWindowOptions();
  void rebuildSourceMenus();
  void fillSkinMenus();
  void tickSkinInForce();

  // MainWindowDisplay.cpp
  void applyControlStates();
  void showDisplays();
  void updateOsd();
  void applySubtitleStyle();
  void placeSubtitleArea();
  void showMessageBox(const QString& text, bool warning);

  // WindowCommands.cpp
  void registerWindowCommands();
  void showSidePanelPage(int page);
  QMenu* areaMenu(skin::AreaAction action) const;

  core::PlayerCore& core_;
  VideoArea* area_ = nullptr;
  std::unique_ptr<skin::AreaController> areas_;
  QPointer<ControlPanel> panel_;
  std::unique_ptr<MenuSet> menus_;
  std::unique_ptr<lang::LanguageMenus> languageMenus_;
  WindowPrompts prompts_;
  std::unique_ptr<WindowFeatures> features_;
  AboutWindow* about_ = nullptr;
  std::unique_ptr<TrayControl> tray_;
  WheelControl* wheel_ = nullptr;

  QStringList windowCommands_;    // the commands this window added to the core's registry
  QTimer* cursorRest_ = nullptr;  // the pointer's rest before the cursor hides; stopped: never
  bool panelHiddenByRest_ = false;
  DesktopPlayback desktop_;
  QStringList shownMessages_;
  bool fullScreen_ = false;
  bool closed_ = false;
  bool skinErrorShown_ = false;
};

}  // namespace kv::app
