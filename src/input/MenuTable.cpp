/*
 * Builds one flat table of every menu row, once and on first use, in a fixed order: the main menu,
 * then the main pop-ups, then the control panel's menus. TableBuilder appends rows and indexes
 * them by name, so later copies can clone an earlier twin and panelName can test for a clash. This
 * makes the order binding: a copy or a name check only sees rows added before it. table() and
 * nameIndex() are function-local statics, and findMenuRow, panelItemName and composeCaption read
 * them; the index keeps pointers into the built vector, which nothing changes afterwards.
 */
#include "input/MenuTable.h"

#include "playback/TransportTables.h"

#include <array>
#include <map>
#include <tuple>
#include <unordered_map>

namespace kv::input {
namespace {

// A fixed-caption item of a numbered family: name, caption, Tag.
struct FixedItem {
  std::string_view name;
  std::string_view text;
  int tag;
};

// The fast-scan items after which a separator follows: "1/2 X" and "1 X".
constexpr int kFastSeparatorAfterTags[] = {5, 0};
// A speed item whose permille equals this value is the normal speed (1000 permille = 1x). It is
// checked at start and set apart by a separator on each side.
constexpr int kNormalSpeed = 1000;

// Digital zoom factors: Tag = the zoom slider value. The main menu's items end in "1" like
// `DigitalZoomOff1`; the control panel's, like its `DigitalZoomOff`, do not.
// clang-format off
constexpr std::array<FixedItem, 9> kZoomFactors{{
    {"Zoom2X", "2 X", 20}, {"Zoom3X", "3 X", 30}, {"Zoom4X", "4 X", 40},
    {"Zoom5X", "5 X", 50}, {"Zoom6X", "6 X", 60}, {"Zoom7X", "7 X", 70},
    {"Zoom8X", "8 X", 80}, {"Zoom9X", "9 X", 90}, {"Zoom10X", "10 X", 99}}};
// clang-format on

// Aspect modes: Tag = mode + 1; the first and last captions are language lines.
struct AspectItem {
  int line;
  std::string_view text;
};
// Index i serves row AR<i+1> with Tag i+1. A line of -1 means the row uses the fixed text instead;
// for example, AR3 gets "16 : 9" with Tag 3.
constexpr std::array<AspectItem, 6> kAspects{
    {{126, {}}, {-1, "4 : 3"}, {-1, "16 : 9"}, {-1, "1.85 : 1"}, {-1, "2.35 : 1"}, {127, {}}}};

// clang-format off
constexpr std::array<std::string_view, 11> kRepeatCopies{
    "RepeatOff", "RepeatTitle", "RepeatChapter", "ABRepeat", "SetA", "SetB", "ClearABPoint",
    "LearningMode05Seconds", "LearningMode10Seconds", "LearningMode15Seconds",
    "LearningMode20Seconds"};
// clang-format on

std::string numbered(std::string_view stem, int n) { return std::string(stem) + std::to_string(n); }

// Rows are appended in call order. index_ maps each name to its position in rows, so a repeated
// name points the index at the newer row while both rows stay in the table.
class TableBuilder {
 public:
  std::vector<MenuRow> rows;

  // The index stores positions rather than pointers because push_back may reallocate rows. The
  // returned reference is only valid until the next add, so callers set fields on it at once.
  MenuRow& add(MenuRow row) {
    index_[row.name] = rows.size();
    rows.push_back(std::move(row));
    return rows.back();
  }
  MenuRow& menu(std::string name) {
    MenuRow r;
    r.name = std::move(name);
    r.kind = ItemKind::Menu;
    return add(std::move(r));
  }
  MenuRow& submenu(std::string name, const std::string& parent, int line) {
    return item(std::move(name), parent, ItemKind::Submenu, line);
  }
  // A negative line leaves the caption None and the line -1. Callers then set a fixed text or a
  // Jump caption, or leave the caption empty for separators.
  MenuRow& item(std::string name, const std::string& parent, ItemKind kind, int line) {
    MenuRow r;
    r.name = std::move(name);
    r.parent = parent;
    r.kind = kind;
    if (line >= 0) {
      r.caption = CaptionSource::Line;
      r.line = line;
    }
    return add(std::move(r));
  }
  MenuRow& command(std::string name, const std::string& parent, int line, int tag = 0) {
    MenuRow& r = item(std::move(name), parent, ItemKind::Command, line);
    r.tag = tag;
    return r;
  }
  MenuRow& radio(std::string name, const std::string& parent, std::string group, int line,
                 int tag) {
    MenuRow& r = item(std::move(name), parent, ItemKind::Radio, line);
    r.group = std::move(group);
    r.tag = tag;
    return r;
  }
  // The -1 line keeps the row from getting a line caption; the row then takes the FixedItem's text
  // and Tag. For example, Zoom3X1 gets the caption "3 X" and Tag 30.
  MenuRow& fixedRadio(const FixedItem& f, std::string name, const std::string& parent,
                      std::string group) {
    MenuRow& r = radio(std::move(name), parent, std::move(group), -1, f.tag);
    r.caption = CaptionSource::Fixed;
    r.text = std::string(f.text);
    return r;
  }
  // An unnamed separator gets the name of its menu + "Separator" + its number in that menu.
  MenuRow& separator(const std::string& parent, std::string name = {}) {
    // Only unnamed separators advance the per-menu counter. The first two in "Repeat1" become
    // "Repeat1Separator1" and "Repeat1Separator2"; named ones such as "N22" leave the count alone.
    if (name.empty()) name = numbered(parent + "Separator", ++separators_[parent]);
    return item(std::move(name), parent, ItemKind::Separator, -1);
  }
  // The control panel's copy of `known`: prefixed with "Panel" when a main-window item
  // already carries that name.
  std::string panelName(std::string_view known) const {
    std::string name(known);
    // Only names added so far count. "Mute1", already in the main menu, becomes "PanelMute1";
    // "RepeatOff" has no main row (that row is "RepeatOff1"), so it stays as it is.
    return index_.contains(name) ? "Panel" + name : name;
  }
  // A copy in another menu: the twin's kind, caption, Tag and group; runs the twin's command.
  MenuRow& copy(std::string name, const std::string& parent, const std::string& twin) {
    // The whole twin row is cloned, including its marks, spacing and dynamic flag. at() throws
    // std::out_of_range if the twin has not been added yet. The clone is made by value before add,
    // because add may reallocate rows.
    MenuRow r = rows.at(index_.at(twin));
    r.name = std::move(name);
    r.parent = parent;
    r.twin = twin;
    return add(std::move(r));
  }

 private:
  std::unordered_map<std::string, std::size_t> index_;
  std::map<std::string, int> separators_;
};

// The source menu (main `SelectSource1`, pop-up `SelectSource2`): 8 fixed items, then the
// drives. `suffix` is "1" for the main menu's items and "2" for the pop-up's.
void addSourceMenu(TableBuilder& t, const std::string& menu, const std::string& suffix) {
  // The main version creates the commands, and the pop-up version clones them by stem + "1". For
  // example, "Search2" copies "Search1", so the "1" call must run first.
  const bool main = suffix == "1";
  const auto name = [&](std::string_view stem) { return std::string(stem) + suffix; };
  const auto item = [&](std::string_view stem, int line) -> MenuRow& {
    return main ? t.command(name(stem), menu, line) : t.copy(name(stem), menu, numbered(stem, 1));
  };
  item("InternetRadioTV", 151);
  t.separator(menu);
  item("Search", 152);
  item("OpenMediaFiles", 153);
  item("DVDFromHDD", 154);
  item("PlayList", 155);
  const std::string favorites = main ? "Favorites" : "Favorites2";
  if (main) {
    t.submenu(favorites, menu, 156).dynamic = true;
    t.command("Favorites_1", favorites, 157).visible = false;
    t.command("Favorites_2", favorites, 158);
    t.command("Favorites_3", favorites, 159);
    t.separator(favorites, "N140");
  } else {
    // The pop-up's favourites submenu inherits dynamic = true and the hidden Favorites_1 mark from
    // its twin. Its items are named Favorites2_1 to Favorites2_3.
    t.copy(favorites, menu, "Favorites");
    for (int i = 1; i <= 3; ++i)
      t.copy(numbered("Favorites2_", i), favorites, numbered("Favorites_", i));
    t.separator(favorites, "Favorites2Separator");
  }
  // Rows added at run time land after this closing separator, because the menu is dynamic.
  t.separator(menu);
}

void addPlayback(TableBuilder& t, const std::string& m) {
  t.command("Play1", m, 4);
  t.command("Stop1", m, 5);
  t.command("Step1", m, 6);

  using playback::ScanDirection;
  // Both scan submenus list the same fastScanItems. Each submenu's name is also its radio group,
  // so the two groups are exclusive separately.
  for (const auto& [menuName, line, direction] :
       {std::tuple{std::string("FastBackward1"), 8, ScanDirection::Backward},
        std::tuple{std::string("FastForward1"), 9, ScanDirection::Forward}}) {
    t.submenu(menuName, m, line);
    for (const playback::FastScanItem& f : playback::fastScanItems()) {
      const bool backward = direction == ScanDirection::Backward;
      MenuRow& r =
          t.radio(backward ? f.backwardName : f.forwardName, menuName, menuName, -1, f.tag);
      r.caption = CaptionSource::Fixed;
      r.text = playback::fastScanCaption(f, direction).toStdString();
      for (int after : kFastSeparatorAfterTags)
        if (after == f.tag) t.separator(menuName);
    }
  }

  const std::string speed = "PlaybackSpeed1";
  t.submenu(speed, m, 32);
  // The three step commands carry Tags 1, 2 and 3. The speed radios below carry their permille as
  // Tag, for example 1000 for the normal speed.
  t.command("SpeedDown", speed, 33, 1);
  t.command("NormalSpeed", speed, 34, 2);
  t.command("SpeedUp", speed, 35, 3);
  t.separator(speed);
  for (const playback::SpeedItem& item : playback::speedItems()) {
    const bool normal = item.permille == kNormalSpeed;
    if (normal) t.separator(speed);
    const FixedItem f{item.name, item.caption, item.permille};
    t.fixedRadio(f, item.name, speed, speed).checked = normal;  // normal speed at start
    if (normal) t.separator(speed);
  }

  const std::string goTo = "GoTo1";
  t.submenu(goTo, m, 10);
  t.command("SpecifiedTime1", goTo, 11);
  t.command("PreviousChapter1", goTo, 12);
  t.command("NextChapter1", goTo, 13);
  t.separator(goTo);
  // Each step backward, then forward; the Tag (the offset) follows the configured step.
  for (const playback::SeekStepItem& step : playback::seekStepItems()) {
    // For an item whose defaultSeconds is 10, the Tags are -10 and 10. The Jump caption makes
    // composeCaption return empty.
    t.command(step.backwardName, goTo, -1, -step.defaultSeconds).caption = CaptionSource::Jump;
    t.command(step.forwardName, goTo, -1, step.defaultSeconds).caption = CaptionSource::Jump;
  }
  t.separator(goTo);
  t.command("PositionA", goTo, 17, 1);
  t.command("PositionB", goTo, 18, 2);
  t.command("PositionC", goTo, 19, 3);

  const std::string repeat = "Repeat1";
  t.submenu(repeat, m, 20);
  // Every repeat radio shares group "Repeat1" with Tag 0, and RepeatOff1 starts checked.
  t.radio("RepeatOff1", repeat, repeat, 21, 0).checked = true;
  t.separator(repeat);
  t.radio("RepeatTitle1", repeat, repeat, 22, 0);
  t.radio("RepeatChapter1", repeat, repeat, 23, 0);
  // The A-B items start disabled, while SetA1 starts enabled.
  t.radio("ABRepeat1", repeat, repeat, 24, 0).enabled = false;
  t.separator(repeat);
  t.item("SetA1", repeat, ItemKind::CheckMark, 25);
  t.item("SetB1", repeat, ItemKind::CheckMark, 26).enabled = false;
  t.command("ClearABPoint1", repeat, 27).enabled = false;
  t.separator(repeat);
  t.radio("LearningMode05Seconds1", repeat, repeat, 28, 0);
  t.radio("LearningMode10Seconds1", repeat, repeat, 29, 0);
  t.radio("LearningMode15Seconds1", repeat, repeat, 30, 0);
  t.radio("LearningMode20Seconds1", repeat, repeat, 31, 0);

  t.command("Eject1", m, 7);
}

void addDvdAndLists(TableBuilder& t, const std::string& m) {
  t.submenu("DVDMenu1", m, 36);
  constexpr std::array<std::string_view, 6> kDvdMenus{"RootMenu",     "TitleMenu", "ChapterMenu",
                                                      "SubtitleMenu", "AudioMenu", "AngleMenu"};
  for (std::size_t i = 0; i < kDvdMenus.size(); ++i)
    t.command(numbered(kDvdMenus[i], 1), "DVDMenu1", 37 + static_cast<int>(i));

  t.submenu("Chapter1", m, 46).dynamic = true;
  t.command("BrowserChapter1", "Chapter1", 47);
  t.separator("Chapter1");

  t.submenu("Bookmark1", m, 43).dynamic = true;
  t.command("AddBookmark1", "Bookmark1", 44);
  t.command("BrowserBookmark1", "Bookmark1", 45);
  t.separator("Bookmark1");

  // Ten fixed items; the DVD subpicture streams follow.
  const std::string sub = "Subtitle1";
  t.submenu(sub, m, 48).dynamic = true;
  t.command("Synchronous", sub, 49);
  t.submenu("SubArrange", sub, 50);
  for (int i = 1; i <= 3; ++i)
    t.radio(numbered("SubArrange_", i), "SubArrange", "SubArrange", 50 + i, i).spacing =
        Spacing::ThreeAround;
  t.separator("SubArrange");
  for (int i = 4; i <= 7; ++i) t.command(numbered("SubArrange_", i), "SubArrange", 50 + i);
  t.submenu("SubEffect", sub, 58);
  t.command("SubEffect_1", "SubEffect", 59);
  t.separator("SubEffect");
  t.item("N115", "SubEffect", ItemKind::CheckMark, 434);
  t.item("N116", "SubEffect", ItemKind::CheckMark, 435);
  t.item("N117", "SubEffect", ItemKind::CheckMark, 436);
  t.item("SubEffect_2", "SubEffect", ItemKind::CheckMark, 387);
  t.item("N118", "SubEffect", ItemKind::CheckMark, 388);
  t.separator("SubEffect");
  // The three SubEffect commands take Tags 1, 2 and 3.
  t.command("SubEffect_3", "SubEffect", 61, 1);
  t.command("SubEffect_4", "SubEffect", 62, 2);
  t.command("SubEffect_5", "SubEffect", 63, 3);
  t.separator(sub);  // stays when the DVD-only items are hidden
  t.submenu("ClosedCaptioning1", sub, 64);
  t.item("EnabledClosedCaptioning1", "ClosedCaptioning1", ItemKind::Check, 65);
  t.separator("ClosedCaptioning1");
  t.item("BackgroundTransparent1", "ClosedCaptioning1", ItemKind::Check, 66);
  t.separator(sub, "N22");
  t.item("EnabledSubtitle1", sub, ItemKind::Check, 67);
  t.separator(sub, "N119");
  t.command("NextSubtitle", sub, 68);
  t.separator(sub, "N92");

  t.submenu("Audio1", m, 69).dynamic = true;
  t.command("NextAudio", "Audio1", 70);
  t.separator("Audio1");
  t.submenu("Angle1", m, 71).dynamic = true;
  t.command("NexiAngle", "Angle1", 72);
  t.separator("Angle1");
}

// The rows of an effect menu, for the main menu or as the control panel's copies of them.
struct EffectMenuRows {
  TableBuilder& t;
  bool panel;

  // In panel mode a main name that already exists gets the prefix, so "AudioEffect" becomes
  // "PanelAudioEffect". This only works because the main menu is built before the panel menus.
  std::string name(const std::string& mainName) const {
    return panel ? t.panelName(mainName) : mainName;
  }
  MenuRow& entry(const std::string& mainName, const std::string& menu, ItemKind kind, int line,
                 int tag = 0, std::string group = {}) const {
    // In panel mode, kind, line, tag and group are ignored: the copy takes them from the main row
    // of the same name.
    if (panel) return t.copy(name(mainName), menu, mainName);
    MenuRow& r = t.item(mainName, menu, kind, line);
    r.tag = tag;
    r.group = std::move(group);
    return r;
  }
};

// The audio-effects menu; `panel`: the control panel's copy in its Effect menu.
void addAudioEffects(TableBuilder& t, const std::string& parent, bool panel) {
  const EffectMenuRows rows{t, panel};
  const std::string effect = rows.name("AudioEffect");
  rows.entry("AudioEffect", parent, ItemKind::Submenu, 73);
  rows.entry("AudioPanel", effect, ItemKind::Command, 74);
  t.separator(effect);
  const std::string presets = rows.name("AudioPreset");
  rows.entry("AudioPreset", effect, ItemKind::Submenu, 75);
  for (int i = 0; i < 20; ++i) {
    if (i == 19) t.separator(presets);
    rows.entry(numbered("AudioPreset_", i + 1), presets, ItemKind::Radio, 76 + i, i, "AudioPreset");
  }
  const std::string modes = rows.name("AudioOutMode");
  rows.entry("AudioOutMode", effect, ItemKind::Submenu, 96);
  for (int i = 0; i < 9; ++i) {
    if (panel)
      t.copy(numbered("AudioOutMode_", i + 1), modes, numbered("AudioMode_", i + 1));
    else
      rows.entry(numbered("AudioMode_", i + 1), modes, ItemKind::Radio, 97 + i, i, "AudioOutMode");
  }
  // In panel mode the separators are numbered under the panel menu name, for example
  // "PanelAudioEffectSeparator1".
  t.separator(effect);
  rows.entry("NormalOutput1", effect, ItemKind::Radio, 106, 0, "Channel");
  rows.entry("MixesLeftChannel1", effect, ItemKind::Radio, 107, 0, "Channel");
  rows.entry("MixesRightChannel1", effect, ItemKind::Radio, 108, 0, "Channel");
  t.separator(effect);
  rows.entry("VolumeUp1", effect, ItemKind::Command, 109);
  rows.entry("VolumeDown1", effect, ItemKind::Command, 110);
  rows.entry("Mute1", effect, ItemKind::CheckMark, 111);
}

// The video-effects menu; `panel`: the control panel's copy (no zoom in/out commands).
void addVideoEffects(TableBuilder& t, const std::string& parent, bool panel) {
  const EffectMenuRows rows{t, panel};
  const std::string effect = rows.name("VideoEffect");
  rows.entry("VideoEffect", parent, ItemKind::Submenu, 112);
  rows.entry("VideoPanel", effect, ItemKind::Command, 113);
  t.separator(effect);
  const std::string presets = rows.name("VideoPreset");
  rows.entry("VideoPreset", effect, ItemKind::Submenu, 114);
  for (int i = 0; i < 6; ++i)
    rows.entry(numbered("VideoPreset_", i + 1), presets, ItemKind::Radio, 115 + i, i,
               "VideoPreset");
  t.separator(presets);
  rows.entry("VideoPreset_9", presets, ItemKind::Radio, 121, 6, "VideoPreset");

  // The panel's zoom rows drop the trailing "1" instead of going through panelName, so "Zoom2X"
  // copies "Zoom2X1". The zoom in and zoom out commands (Tags 10 and -10) exist only in the main
  // menu.
  const std::string zoom = panel ? "DigitalZoom" : "DigitalZoom1";
  if (panel) {
    t.copy(zoom, effect, "DigitalZoom1");
    t.copy("DigitalZoomOff", zoom, "DigitalZoomOff1");
    for (const FixedItem& f : kZoomFactors) t.copy(std::string(f.name), zoom, numbered(f.name, 1));
  } else {
    t.submenu(zoom, effect, 122);
    rows.entry("DigitalZoomOff1", zoom, ItemKind::Radio, 123, 0, "Zoom");
    for (const FixedItem& f : kZoomFactors) t.fixedRadio(f, numbered(f.name, 1), zoom, "Zoom");
    t.separator(zoom);
    t.command("ZoomUp", zoom, 124, 10);
    t.command("ZoomDown", zoom, 125, -10);
  }
  t.separator(effect);
  for (int i = 0; i < 6; ++i) {
    MenuRow& r = rows.entry(numbered("AR", i + 1), effect, ItemKind::Radio, kAspects[i].line, i + 1,
                            "Aspect");
    if (!panel && kAspects[i].line < 0) {
      r.caption = CaptionSource::Fixed;
      r.text = std::string(kAspects[i].text);
    }
  }
}

void addWindowAndCapture(TableBuilder& t, const std::string& m) {
  const std::string vw = "VideoWindow";
  t.submenu(vw, m, 128);
  for (int i = 1; i <= 3; ++i) t.item(numbered("VideoWindow_", i), vw, ItemKind::Check, 128 + i);
  t.separator(vw);
  for (int i = 4; i <= 6; ++i)  // enabled while a video plays
    t.radio(numbered("VideoWindow_", i), vw, "Display", 128 + i, 0).enabled = false;
  t.separator(vw);
  t.item("VideoWindow_7", vw, ItemKind::CheckMark, 135).enabled = false;
  t.separator(vw);
  for (int i = 8; i <= 12; ++i) t.command(numbered("VideoWindow_", i), vw, 128 + i).enabled = false;

  t.submenu("CaptureImage1", m, 141);
  t.command("CaptureImage_1", "CaptureImage1", 142);
  t.command("CaptureImage_2", "CaptureImage1", 143);
  t.separator("CaptureImage1");
  t.submenu("CaptureImage_3", "CaptureImage1", 144);
  for (int i = 1; i <= 4; ++i) t.command(numbered("CaptureImage_3", i), "CaptureImage_3", 144 + i);

  t.item("OSDonoff1", m, ItemKind::CheckMark, 149).checked = true;
}

void addMainMenu(TableBuilder& t) {
  // Everything later copies or name-checks against these main rows, so this menu is built first.
  const std::string m(menus::Main);
  t.menu(m);
  t.submenu("SelectSource1", m, 150).dynamic = true;
  addSourceMenu(t, "SelectSource1", "1");
  t.separator(m);
  addPlayback(t, m);
  t.separator(m);
  addDvdAndLists(t, m);
  t.separator(m);
  addAudioEffects(t, m, false);
  addVideoEffects(t, m, false);
  addWindowAndCapture(t, m);
  t.separator(m);

  t.submenu("Interface1", m, 431);
  t.submenu("Skins", "Interface1", 163).dynamic = true;
  t.command("MoreSkins", "Skins", 164);
  t.separator("Skins");
  t.submenu("Language1", "Interface1", 399).dynamic = true;
  t.command("Configure1", m, 165);
  t.submenu("Help1", m, 166);
  t.command("N123", "Help1", 166);
  t.separator("Help1");
  t.command("About1", "Help1", 167);
  t.separator(m);
  t.command("Exit1", m, 168);
  // Shown only while the player sits in the notification area.
  t.separator(m, "RestoreMainFormSeparator").visible = false;
  t.command("RestoreMainForm", m, 430).visible = false;
}

void addMainPopups(TableBuilder& t) {
  const std::string source(menus::SelectSource);
  // menu() has just appended this row, so rows.back() is it. Setting twin makes its command()
  // return "SelectSource1".
  t.menu(source).dynamic = true;
  t.rows.back().twin = "SelectSource1";
  addSourceMenu(t, source, "2");

  const std::string dvd(menus::DvdMenu);
  t.menu(dvd);
  for (std::string_view stem :
       {"RootMenu", "TitleMenu", "ChapterMenu", "SubtitleMenu", "AudioMenu", "AngleMenu"})
    t.copy(numbered(stem, 2), dvd, numbered(stem, 1));

  const std::string chapter(menus::Chapter);
  t.menu(chapter).dynamic = true;
  t.copy("BrowserChapter2", chapter, "BrowserChapter1");
  t.separator(chapter);

  const std::string bookmark(menus::Bookmark);
  t.menu(bookmark).dynamic = true;
  t.copy("AddBookmark2", bookmark, "AddBookmark1");
  t.copy("BrowserBookmark2", bookmark, "BrowserBookmark1");
  t.separator(bookmark);

  const std::string capture(menus::Capture);
  t.menu(capture);
  t.copy("CaptureImage2_1", capture, "CaptureImage_1");
  t.copy("CaptureImage2_2", capture, "CaptureImage_2");
  t.separator(capture);
  t.copy("CaptureImage2_3", capture, "CaptureImage_3");
  // Like the main menu, this gives "CaptureImage2_31".."CaptureImage2_34", each copying
  // "CaptureImage_3n".
  for (int i = 1; i <= 4; ++i)
    t.copy(numbered("CaptureImage2_3", i), "CaptureImage2_3", numbered("CaptureImage_3", i));

  // The side panel's list pages: bookmarks, captures and the playlist share these.
  const std::string del(menus::Delete);
  t.menu(del);
  // ThreeTrailing makes composeCaption append three spaces after the line. These list commands
  // keep Tag 0.
  t.command("Delete1", del, 256).spacing = Spacing::ThreeTrailing;
  t.command("DeleteAll1", del, 257).spacing = Spacing::ThreeTrailing;
  const std::string save(menus::Save);
  t.menu(save);
  t.command("Save1", save, 254).spacing = Spacing::ThreeTrailing;
  t.command("SaveAll", save, 255).spacing = Spacing::ThreeTrailing;
}

void addPanelMenus(TableBuilder& t) {
  const std::string repeat(menus::PanelRepeat);
  t.menu(repeat);
  // Each copy is named by its stem and clones stem + "1". It inherits RepeatOff's check and the
  // disabled state of ABRepeat, SetB and ClearABPoint. The separators mirror the main Repeat1
  // layout.
  for (std::string_view copyName : kRepeatCopies) {
    t.copy(std::string(copyName), repeat, numbered(copyName, 1));
    if (copyName == "RepeatOff" || copyName == "ABRepeat" || copyName == "ClearABPoint")
      t.separator(repeat);
  }

  const std::string effect(menus::PanelEffect);
  t.menu(effect);
  addAudioEffects(t, effect, true);
  addVideoEffects(t, effect, true);

  const std::string skin(menus::PanelSkin);
  t.menu(skin);
  // Skins is cloned with its dynamic flag. Language1 already exists in the main menu, so its copy
  // becomes "PanelLanguage1".
  t.copy("SkinThemes1", skin, "Skins");
  t.copy("N70", "SkinThemes1", "MoreSkins");
  t.separator("SkinThemes1");
  t.copy(t.panelName("Language1"), skin, "Language1");
}

// The build stages must run in this order: pop-ups and panel menus copy earlier rows, and copy
// throws on a twin not yet added.
std::vector<MenuRow> buildTable() {
  TableBuilder t;
  addMainMenu(t);
  addMainPopups(t);
  addPanelMenus(t);
  return std::move(t.rows);
}

const std::vector<MenuRow>& table() {
  // The table is built on the first call and kept for the program's lifetime, so the pointers and
  // string_views in nameIndex stay valid.
  static const std::vector<MenuRow> rows = buildTable();
  return rows;
}

const std::unordered_map<std::string_view, const MenuRow*>& nameIndex() {
  static const auto index = [] {
    std::unordered_map<std::string_view, const MenuRow*> map;
    // Keys view each row's own name. emplace keeps the first row for a repeated name, whereas the
    // builder's index kept the last.
    for (const MenuRow& r : table()) map.emplace(r.name, &r);
    return map;
  }();
  return index;
}

// Climbs parent names to the top-level row. The result is true only if that row is one of the
// three panel menus; a parent missing from the table yields null and false.
bool inPanelMenu(const MenuRow* row) {
  while (row && !row->parent.empty()) row = findMenuRow(row->parent);
  return row && (row->name == menus::PanelRepeat || row->name == menus::PanelEffect ||
                 row->name == menus::PanelSkin);
}

}  // namespace

std::span<const MenuRow> menuTable() { return table(); }

const MenuRow* findMenuRow(std::string_view name) {
  const auto& index = nameIndex();
  const auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

std::string panelItemName(std::string_view knownName) {
  const std::string prefixed = "Panel" + std::string(knownName);
  // The prefixed form is tried first. "Mute1" finds "PanelMute1" under PanelEffectMenu;
  // "RepeatOff" finds no prefixed row, but its plain row sits under PanelRepeatMenu; "Play1" finds
  // neither and returns empty.
  if (const MenuRow* row = findMenuRow(prefixed); row && inPanelMenu(row)) return prefixed;
  if (const MenuRow* row = findMenuRow(knownName); row && inPanelMenu(row))
    return std::string(knownName);
  return {};
}

// Spacing applies only to line captions. For example, SubArrange_1 with line text "X" gives "   X
// ". Fixed text comes back unchanged, and None and Jump give an empty string.
QString composeCaption(const MenuRow& row, const std::function<QString(int line)>& line) {
  static const QString threeSpaces = QStringLiteral("   ");
  switch (row.caption) {
    case CaptionSource::Line: {
      const QString text = line(row.line);
      if (row.spacing == Spacing::ThreeAround) return threeSpaces + text + threeSpaces;
      if (row.spacing == Spacing::ThreeTrailing) return text + threeSpaces;
      return text;
    }
    case CaptionSource::Fixed: return QString::fromStdString(row.text);
    default: return {};
  }
}

}  // namespace kv::input
