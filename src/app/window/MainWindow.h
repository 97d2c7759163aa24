#pragma once
// The main window: the skinned frame around the video area and the side panel, the menus, and
// the player's commands. It owns everything the player decides (through PlayerCore) and wires
// the control panel, the dialogs, the language packs, the skins and the keys to it.
//
// Its work is split by concern: MainWindow.cpp (creation and layout), MainWindowLifecycle.cpp (the
// start-up stages and the shutdown), MainWindowCommands.cpp (the command tables: menu items and skin
// areas), MainWindowStatus.cpp (the control-state refresh, the displays, the OSD and the subtitles),
// MainWindowHost.cpp (what the open commands, the dialogs, the keys and the transport ask of the
// window).

#include "app/PlayerCore.h"
#include "app/window/ControlPanel.h"
#include "app/window/VideoArea.h"
#include "input/HotKeys.h"
#include "input/LocalHotKeyService.h"
#include "lang/LanguageController.h"
#include "lang/LanguageMenus.h"
#include "media/DriveMonitor.h"
#include "media/DriveTable.h"
#include "media/SystemDriveAccess.h"
#include "media/dialogs/DialogHost.h"
#include "media/open/OpenCommands.h"
#include "skin/AreaController.h"
#include "skin/SettingsSkinPrefs.h"
#include "skin/SkinManager.h"
#include "skin/SkinWindow.h"
#include "status/ControlStateRules.h"
#include "subtitles/SubtitleCues.h"
#include "subtitles/SubtitleDisplay.h"
#include "subtitles/SubtitleStyle.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;

namespace kv::open_dialogs {
class FileDialog;
}

namespace kv::app {

class MenuSet;
class TrayControl;
class ScreenSaver;
class AboutWindow;

class MainWindow : public skin::SkinWindow,
               public open::OpenHost,
               public open_dialogs::DialogHostClient,
               public input::ActionHandler,
               public playback::TransportHost,
               public status::MainTickHooks {
  Q_OBJECT
 public:
  explicit MainWindow(PlayerCore& core, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up, first stage: skin, hot keys, message table.
  void FormCreate();
  // Second stage, run while the control panel is created: codecs, lists, folders, auxiliary
  // windows, then the automatic play 880 ms later with `arguments` (the command line).
  void WindowCreate(ControlPanel& panel, const QStringList& arguments);
  // Shutdown: resume state, graph, lists, codecs, screen saver, skin folder. Runs once.
  void CloseClear();

  // --- What tests and the program reach ---
  PlayerCore& core() { return core_; }
  VideoArea& videoArea() { return *area_; }
  ControlPanel* controlPanel() { return panel_; }
  MenuSet& menus() { return *menus_; }
  lang::LanguageController& language() { return lang_; }
  open::OpenCommands& openCommands() { return *open_; }
  // The auxiliary windows, made when first asked for.
  open_dialogs::DialogHost& dialogHost();
  open_dialogs::FileDialog& fileDialog();
  AboutWindow& aboutWindow();
  const status::ControlStates& controlStates() const { return states_; }
  const subtitles::SubtitleCues& subtitles() const { return subtitle_; }
  const media::OpticalDriveTable& drives() const { return drives_; }
  bool osdChecked() const { return osdChecked_; }
  bool isFullScreen() const override { return fullScreen_; }

  // Runs a command by its menu item's name (the main menu's copy), as choosing it does.
  // False when no command of that name is wired.
  bool runCommandNamed(const QString& command, int tag = 0);
  // The operation a skin area's release asks for.
  void runAreaCommand(const skin::AreaCommand& command, skin::SkinWindowKind window);
  // PlayScan: the enabled, checked and visible state of every control from the play state.
  void PlayScan();
  // A shown message box is recorded here (tests read it; the box itself shows as well unless
  // KORVANEDVD_NO_MESSAGE_BOXES is set).
  QStringList shownMessages() const { return shownMessages_; }

  // --- Commands of the main window (menu items and areas) ---
  void playPause();
  void SetMinimize();
  void RestoreMainFormClick();
  void About1Click();
  void OSDonoff1Click();
  void SetFullScreen();
  void Help1Click();

 signals:
  // The main window is closing (normal shutdown), after CloseClear.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // MainWindow.cpp
  void buildWindows();
  void applySkin();
  void FormPosScan();
  void applyMainTexts(const lang::LanguagePack& pack);
  QString line(int number) const;
  bool handleActionKey(QKeyEvent* event);
  void popupMenu(QMenu* menu, skin::SkinWindow& window, skin::SkinWindowKind kind,
                 const QRect& rect);

  // MainWindowLifecycle.cpp
  void WindowCreateScan();
  void SourceScan();
  void deviceChanged(const QString& driveName);

  // MainWindowCommands.cpp
  void wireCommands();
  void onMenuCommand(const QString& command, int tag);
  void showSidePanelPage(int page);
  QMenu* areaMenu(skin::AreaAction action) const;
  void SkinListScan();
  void SkinItemScan();
  void switchSkin(const QString& caption);

  // MainWindowStatus.cpp
  void showDisplays();
  void OSDUpdate();
  void applySubtitleStyle();
  void placeSubtitleArea();
  void applyStates();
  void applySubtitleUpdate(const subtitles::DisplayUpdate& update);
  status::ControlInputs controlInputs() const;
  void showMessageBox(const QString& text, bool warning);

  // OpenHost (MainWindowHost.cpp)
  playback::PlayerState& playerState() override { return core_.state(); }
  media::OpticalDriveTable& driveTable() override { return drives_; }
  media::DriveAccess& driveAccess() override { return driveAccess_; }
  void startPlay() override;
  bool graphActive() override;
  void stopPlayback() override;
  void setMainTick(bool on) override;
  void refreshControls() override { PlayScan(); }
  void runCloseStep(open::CloseStep step) override;
  void showInformation(const QString& text) override;
  QString message(int entry) override;
  void clearSubtitleText() override;
  void clearLoadedSubtitles() override;
  void loadSubtitles(const QString& srtPath) override;
  open::MediaFileChoice askMediaFile() override;
  QString askFile(const QStringList& filterEntries) override;
  void moveTray(const media::DriveDevice& drive, bool open) override;
  int playlistNodeCount() override { return 0; }
  QString firstFavourite() override { return {}; }
  void rememberStartedPlaylistItem() override {}

  // DialogHostClient
  void suspendHotKeys() override;
  void restoreHotKeys() override;
  QRect mainFrame() override { return frameGeometry(); }
  int mainClientLeft() override { return geometry().left(); }
  std::int64_t duration() override { return core_.state().duration; }
  void setPosTo(std::int64_t seconds) override { core_.transport().seekTo(seconds); }

  // ActionHandler
  bool isCommandEnabled(std::string_view menuItem) const override;
  void runCommand(std::string_view menuItem) override;
  void fastBackward(double rate) override;
  void fastForward(double rate) override;
  void jumpBy(int seconds) override;
  void jumpTo(int second) override;
  int durationSeconds() const override { return int(core_.state().duration); }
  int speedPermille() const override { return core_.state().speedPermille; }
  void setSpeedPermille(int permille) override;
  void applyAspectRatio() override {}
  void runCustomAspectDialog() override {}

  // TransportHost (the rest of the player's share of the transport)
  void refresh() override { PlayScan(); }
  void openAndStartCurrentSource() override { open_->playCurrentSource(); }
  void leaveFullScreen() override;
  void showGoToTimeDialog() override;
  void showMessage(int messageNumber) override;
  void clearSubtitleCue() override;
  void setNavigationalSliders(int value) override;
  void setSubtitlesActive(bool active) override { subDisplay_.setActive(active); }
  void showSidePanel() override;

  // MainTickHooks
  void subtitleStep() override;
  void osdUpdate() override { OSDUpdate(); }

  PlayerCore& core_;
  VideoArea* area_ = nullptr;
  std::unique_ptr<skin::AreaController> areas_;
  QPointer<ControlPanel> panel_;
  std::unique_ptr<MenuSet> menus_;
  std::unique_ptr<lang::LanguageMenus> languageMenus_;

  skin::SettingsSkinPrefs skinPrefs_;
  skin::SkinManager skins_;
  std::future<skin::SkinManager::Outcome> pendingSkin_;  // the start-up's unpacking
  lang::LanguageController lang_;
  input::LocalHotKeyService keyService_;
  std::unique_ptr<input::HotKeys> hotKeys_;

  media::SystemDriveAccess driveAccess_;
  media::OpticalDriveTable drives_;
  media::DriveMonitor* driveMonitor_ = nullptr;
  std::unique_ptr<open::OpenCommands> open_;
  open_dialogs::DialogHost* form3_ = nullptr;
  open_dialogs::FileDialog* form7_ = nullptr;
  AboutWindow* about_ = nullptr;
  std::unique_ptr<TrayControl> tray_;
  std::unique_ptr<ScreenSaver> screenSaver_;

  subtitles::SubtitleCues subtitle_;
  subtitles::SubtitleDisplay subDisplay_;
  subtitles::SubtitleStyle subStyle_;

  status::ControlStates states_;
  QHash<QString, std::function<void(int tag)>> commands_;
  QStringList shownMessages_;
  bool osdChecked_ = true;
  bool fullScreen_ = false;
  bool closed_ = false;
  bool skinErrorShown_ = false;
};

}  // namespace kv::app
