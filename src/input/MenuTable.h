#pragma once
// Every menu and menu item of the main window and the control panel as rows of one table: the
// item's objectName, the menu it sits in, its kind, where its caption comes from, its Tag, its
// initial marks and, for a copy, the main-menu item whose command it runs (its twin).
//
// Top-level menus (the only rows without a parent):
//   MainMenu         the main window's menu ("Menu" area); also the control panel's right-click
//                    menu
//   SelectSource2, DVDMenu2, Chapter2, Bookmark2, CaptureImage2
//                    the copies the skin areas "Select Source", "DVD Menu", "Chapter",
//                    "Bookmark" and "Capture" pop up (of both windows)
//   DeletePopupMenu, SavePopupMenu
//                    the delete and save buttons of the side panel's list pages
//   PanelRepeatMenu, PanelEffectMenu, PanelSkinMenu
//                    the control panel's "Repeat", "Effect" and "Skins" menus
//
// The control panel's copies carry the names they are known by, except where that name is
// already a main-window item ("AudioPreset_1", "VolumeUp1", "Mute1", "AR1", "Language1", ...):
// such a copy is named "Panel" + that name (see panelItemName), so every objectName is unique.
//
// Platform-free: no widgets; MenuSet builds the Qt menus from it.

#include <QString>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::input {

enum class ItemKind {
  Menu,       // a top-level pop-up menu
  Submenu,    // a menu inside another menu
  Command,    // a plain command
  Check,      // a check item that toggles itself when chosen
  CheckMark,  // a check item whose mark only its command sets (choosing it leaves the mark)
  Radio,      // a radio item of `group`, exclusive within its menu
  Separator,
};

// Spaces the caption gets around its language line.
enum class Spacing {
  None,
  ThreeAround,    // the subtitle alignment commands: "   " + line + "   "
  ThreeTrailing,  // the list commands of the side panel: line + "   "
};

// Where a caption comes from: a language line, a fixed text, or the jump captions that the
// language layer builds from the jump steps (captions and Tags of the eight step commands).
enum class CaptionSource { None, Line, Fixed, Jump };

struct MenuRow {
  std::string name;    // Qt objectName
  std::string parent;  // the menu holding it; empty for a top-level menu
  ItemKind kind = ItemKind::Command;
  CaptionSource caption = CaptionSource::None;
  int line = -1;     // CaptionSource::Line
  std::string text;  // CaptionSource::Fixed
  Spacing spacing = Spacing::None;
  int tag = 0;
  std::string group;  // radio group (ItemKind::Radio)
  std::string twin;   // main-menu item whose command a copy runs; empty: the item's own
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  // A menu whose further items are added at run time after its fixed ones (drives, chapters,
  // bookmarks, favourites, skins, languages, DVD streams).
  bool dynamic = false;

  // The command this item runs: its twin's name, or its own.
  const std::string& command() const { return twin.empty() ? name : twin; }
  bool isMenu() const { return kind == ItemKind::Menu || kind == ItemKind::Submenu; }
  // Items that run a command when chosen.
  bool isCommandItem() const {
    return kind == ItemKind::Command || kind == ItemKind::Check || kind == ItemKind::CheckMark ||
           kind == ItemKind::Radio;
  }
  bool isCheckable() const {
    return kind == ItemKind::Check || kind == ItemKind::CheckMark || kind == ItemKind::Radio;
  }
};

// Names of the top-level menus.
namespace menus {
inline constexpr std::string_view Main = "MainMenu";
inline constexpr std::string_view SelectSource = "SelectSource2";
inline constexpr std::string_view DvdMenu = "DVDMenu2";
inline constexpr std::string_view Chapter = "Chapter2";
inline constexpr std::string_view Bookmark = "Bookmark2";
inline constexpr std::string_view Capture = "CaptureImage2";
inline constexpr std::string_view Delete = "DeletePopupMenu";
inline constexpr std::string_view Save = "SavePopupMenu";
inline constexpr std::string_view PanelRepeat = "PanelRepeatMenu";
inline constexpr std::string_view PanelEffect = "PanelEffectMenu";
inline constexpr std::string_view PanelSkin = "PanelSkinMenu";
}  // namespace menus

// All rows, parents before their children, items of a menu in their order.
std::span<const MenuRow> menuTable();

// The row of that name, or nullptr.
const MenuRow* findMenuRow(std::string_view name);

// The objectName of the control panel's copy known by `knownName` ("Mute1" ->
// "PanelMute1", "RepeatOff" -> "RepeatOff"); empty when the control panel has no such copy.
std::string panelItemName(std::string_view knownName);

// The caption of a row: its language line after the spacing rule, or its fixed text; empty for
// separators, top-level menus and jump captions (those come from the jump steps).
QString composeCaption(const MenuRow& row, const std::function<QString(int line)>& line);

}  // namespace kv::input
