#pragma once
// The main window: the skinned frame around the video area and the side panel, the menus, and
// the player's commands. It owns everything the player decides (through PlayerCore) and wires
// the control panel, the dialogs, the language packs, the skins and the keys to it.
//
// Its work is split by concern: TForm1.cpp (creation and layout), TForm1Lifecycle.cpp (the
// start-up stages and the shutdown), TForm1Commands.cpp (the command tables: menu items and skin
// areas), TForm1Status.cpp (the control-state refresh, the displays, the OSD and the subtitles),
// TForm1Host.cpp (what the open commands, the dialogs, the keys and the transport ask of the
// window).

#include "app/PlayerCore.h"
#include "app/window/TForm2.h"
#include "app/window/VideoArea.h"
#include "input/HotKeys.h"
#include "input/LocalHotKeyService.h"
#include "lang/LanguageController.h"
#include "lang/LanguageMenus.h"
#include "media/DriveMonitor.h"
#include "media/DriveTable.h"
#include "media/SystemDriveAccess.h"
#include "media/dialogs/TForm3.h"
#include "media/open/OpenCommands.h"
#include "skin/AreaController.h"
#include "skin/SettingsSkinPrefs.h"
#include "skin/SkinManager.h"
#include "skin/SkinWindow.h"
#include "status/ControlStateRules.h"
#include "subtitles/Subtitle.h"
#include "subtitles/SubtitleDisplay.h"
#include "subtitles/SubtitleStyle.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;

namespace kv::open_dialogs {
class TForm7;
}

namespace kv::app {

class MenuSet;
class TrayControl;
class ScreenSaver;
class TForm11;

class TForm1 : public skin::SkinWindow,
               public open::OpenHost,
               public open_dialogs::DialogHostClient,
               public input::ActionHandler,
               public playback::TransportHost,
               public status::MainTickHooks {
  Q_OBJECT
 public:
  explicit TForm1(PlayerCore& core, QWidget* parent = nullptr);
  ~TForm1() override;

  // Start-up, first stage: skin, hot keys, message table.
  void FormCreate();
  // Second stage, run while the control panel is created: codecs, lists, folders, auxiliary
  // windows, then the automatic play 880 ms later with `arguments` (the command line).
  void WindowCreate(TForm2& panel, const QStringList& arguments);
  // Shutdown: resume state, graph, lists, codecs, screen saver, skin folder. Runs once.
  void CloseClear();

  // --- What tests and the program reach ---
  PlayerCore& core() { return core_; }
  VideoArea& videoArea() { return *area_; }
  TForm2* controlPanel() { return panel_; }
  MenuSet& menus() { return *menus_; }
  lang::LanguageController& language() { return lang_; }
  open::OpenCommands& openCommands() { return *open_; }
  // The auxiliary windows, made when first asked for.
  open_dialogs::TForm3& dialogHost();
  open_dialogs::TForm7& fileDialog();
  TForm11& aboutWindow();
  const status::ControlStates& controlStates() const { return states_; }
  const subtitles::TSubtitle& subtitles() const { return subtitle_; }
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
  void Play1Click();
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
  // TForm1.cpp
  void buildWindows();
  void SkinChange();
  void FormPosScan();
  void applyMainTexts(const lang::LanguagePack& pack);
  QString line(int number) const;
  bool handleActionKey(QKeyEvent* event);
  void popupMenu(QMenu* menu, skin::SkinWindow& window, skin::SkinWindowKind kind,
                 const QRect& rect);

  // TForm1Lifecycle.cpp
  void WindowCreateScan();
  void SourceScan();
  void deviceChanged(const QString& driveName);

  // TForm1Commands.cpp
  void wireCommands();
  void onMenuCommand(const QString& command, int tag);
  void showSidePanelPage(int page);
  QMenu* areaMenu(skin::AreaAction action) const;
  void SkinListScan();
  void SkinItemScan();
  void switchSkin(const QString& caption);

  // TForm1Status.cpp
  void showDisplays();
  void OSDUpdate();
  void SubFontScan();
  void SetSubPos();
  void applyStates();
  void applySubtitleUpdate(const subtitles::DisplayUpdate& update);
  status::ControlInputs controlInputs() const;
  void showMessageBox(const QString& text, bool warning);

  // OpenHost (TForm1Host.cpp)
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
  std::int64_t duration() override { return core_.state().Duration; }
  void setPosTo(std::int64_t seconds) override { core_.transport().SetPosTo(seconds); }

  // ActionHandler
  bool isCommandEnabled(std::string_view menuItem) const override;
  void runCommand(std::string_view menuItem) override;
  void fastBackward(double rate) override;
  void fastForward(double rate) override;
  void jumpBy(int seconds) override;
  void jumpTo(int second) override;
  int durationSeconds() const override { return int(core_.state().Duration); }
  int speedPermille() const override { return core_.state().SpeedPermille; }
  void setSpeedPermille(int permille) override;
  void applyAspectRatio() override {}
  void runCustomAspectDialog() override {}

  // TransportHost (the rest of the player's share of the transport)
  void refresh() override { PlayScan(); }
  void openAndStartCurrentSource() override { open_->Play1Click(); }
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
  QPointer<TForm2> panel_;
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
  open_dialogs::TForm3* form3_ = nullptr;
  open_dialogs::TForm7* form7_ = nullptr;
  TForm11* about_ = nullptr;
  std::unique_ptr<TrayControl> tray_;
  std::unique_ptr<ScreenSaver> screenSaver_;

  subtitles::TSubtitle subtitle_;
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
