#pragma once
// Loading and switching language packs, as the windows plug into it.
//
// Every window registers its text-application procedure under its role; a switch applies them
// in the fixed window order below, whatever order they registered in. The main window's
// procedure also points the skin information file at the skin working folder before it copies
// its texts (it runs right after the pack is loaded).
//
// Everything here runs on the user-interface thread; a switch applies all windows in one go.

#include "lang/JumpCaptions.h"
#include "lang/LanguagePack.h"
#include "lang/MessageTable.h"
#include "lang/PackCatalog.h"

#include <array>
#include <functional>
#include <vector>

namespace kv::settings {
class TypedStore;
}

namespace kv::lang {

// The windows with texts, in the order a language switch applies them.
enum class TextWindow : int {
  MainWindow,
  ControlPanel,
  DialogHost,
  ImagePreview,
  FileDialog,
  PleaseWait,
  Options,
  Password,
  Upgrade,
};
inline constexpr int kTextWindowCount = 9;

// One item of a Language submenu.
struct LanguageMenuItem {
  QString caption;  // the pack's name
  int tag;          // the pack identifier
};

class LanguageController {
 public:
  using TextProcedure = std::function<void(const LanguagePack&)>;
  using JumpCaptionProcedure = std::function<void(const std::array<JumpCommand, 8>&)>;

  // What the main window does around a switch (each may be left empty).
  struct SwitchHooks {
    std::function<void()> markEffectPanels;  // before the texts change
    std::function<void()> tickLanguage;      // tickLanguageInForce, after LanguageIDDB is written
    std::function<void()> refreshEffectPanels;  // lists refilled: show the stored selections
  };

  LanguageController(PackCatalog catalog, settings::TypedStore& store);

  const PackCatalog& catalog() const { return catalog_; }
  const LanguagePack& pack() const { return pack_; }
  const MessageTable& messages() const { return messages_; }
  // The identifier of the pack in memory (-1 before the first load).
  int loadedId() const { return loadedId_; }

  // Registers a window's procedure; when a pack is loaded already it is applied at once, as a
  // window does when it is created. An empty procedure unregisters.
  void registerWindow(TextWindow window, TextProcedure apply);
  void setJumpCaptionProcedure(JumpCaptionProcedure apply);
  void setSwitchHooks(SwitchHooks hooks);
  // A feature's page with texts of the pack (a side-panel page): applied at once when a pack is
  // loaded, and after the windows at every switch.
  void addPageTexts(TextProcedure apply);

  // Selects "LanguageID" (an identifier the catalog does not hold resets both language keys to
  // 0), loads that pack, applies the main window's texts and builds the jump captions.
  void applyLanguage();
  // The jump captions from the current jump steps and the loaded pack.
  void applyJumpCaptions();
  // Copies lines 258-278 of the loaded pack into the message table.
  void loadMessageTable();

  // Start-up: load and apply the main window, then fill the message table.
  void startUp();

  // The language command (switchLanguage; the menu item's tag is the pack identifier), also the
  // steps the options dialog runs after OK with the identifier chosen there.
  void switchLanguage(int tag);

  // The items of both Language submenus (fillLanguageMenus), in identifier order.
  std::vector<LanguageMenuItem> languageMenuItems() const;
  // The position of the item to tick (tickLanguageInForce): the one whose tag is "LanguageID";
  // -1 when none is.
  int tickedMenuPosition() const;

 private:
  int selectPack();
  void applyWindow(TextWindow window);

  PackCatalog catalog_;
  settings::TypedStore& store_;
  LanguagePack pack_;
  int loadedId_ = -1;
  MessageTable messages_;
  std::array<TextProcedure, kTextWindowCount> windows_;
  JumpCaptionProcedure jumpCaptions_;
  SwitchHooks hooks_;
  std::vector<TextProcedure> pages_;
};

}  // namespace kv::lang
