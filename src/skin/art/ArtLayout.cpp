/*
 * Holds the fixed geometry of the shipped skins as constant tables, one per window and layout, and
 * hands each out through an accessor. Each row gives an area's name, kind, position and size in
 * window pixels, and its glyph or label. Rows may also give anchors, display font size, alignment
 * and unit; omitted trailing fields take ArtArea's defaults. The control panel's shared rows come
 * from one macro expanded twice, once with plain names and once with "_U" appended, so both
 * layouts keep identical geometry. The tables live in an unnamed namespace and are reachable only
 * through the references the accessors return.
 */
#include "ArtLayout.h"

namespace kv::skin::art {

namespace {

using G = Glyph;
using K = Kind;

// clang-format off
constexpr ArtArea kMain[] = {
  {"Video",         K::Client,   8,  32, 584, 372, G::None,       nullptr, "Left Right Top Bottom"},
  {"Menu",          K::Button,   8,   5,  24,  22, G::Menu,       nullptr},
  {"Help",          K::Button, 486,   5,  24,  22, G::Help,       nullptr, "Right Top"},
  {"Minimize",      K::Button, 512,   5,  24,  22, G::Minimize,   nullptr, "Right Top"},
  {"FullScreen",    K::Button, 538,   5,  24,  22, G::FullScreen, nullptr, "Right Top"},
  {"Power off",     K::Button, 566,   5,  24,  22, G::Power,      nullptr, "Right Top"},
  {"Select Source", K::Button,  10, 412,  30,  30, G::Source,     nullptr, "Left Bottom"},
  {"DVD Menu",      K::Button,  44, 412,  30,  30, G::DvdMenu,    nullptr, "Left Bottom"},
  {"Chapter",       K::Button,  78, 412,  30,  30, G::Chapter,    nullptr, "Left Bottom"},
  {"Bookmark",      K::Button, 112, 412,  30,  30, G::Bookmark,   nullptr, "Left Bottom"},
  {"Capture",       K::Button, 146, 412,  30,  30, G::Capture,    nullptr, "Left Bottom"},
  {"Zoom -",        K::Button, 282, 414,  28,  26, G::ZoomOut,    nullptr, "Right Bottom"},
  {"Zoom +",        K::Button, 312, 414,  28,  26, G::ZoomIn,     nullptr, "Right Bottom"},
  {"AR1",           K::Button, 346, 414,  40,  26, G::None,       "AUTO",  "Right Bottom"},
  {"AR2",           K::Button, 388, 414,  40,  26, G::None,       "4:3",   "Right Bottom"},
  {"AR3",           K::Button, 430, 414,  40,  26, G::None,       "16:9",  "Right Bottom"},
  {"AR4",           K::Button, 472, 414,  40,  26, G::None,       "1.85",  "Right Bottom"},
  {"AR5",           K::Button, 514, 414,  40,  26, G::None,       "2.35",  "Right Bottom"},
  {"AR6",           K::Button, 556, 414,  34,  26, G::None,       "W:H",   "Right Bottom"},
};

// The control panel's row shared by both layouts; the advanced layout uses the "_U" names.
#define KV_PANEL_ROWS(S)                                                                   \
  {"Select Source" S, K::Button,   8,   4,  20,  18, G::Source,     nullptr},              \
  {"DVD Menu" S,      K::Button,  30,   4,  20,  18, G::DvdMenu,    nullptr},              \
  {"Chapter" S,       K::Button,  52,   4,  20,  18, G::Chapter,    nullptr},              \
  {"Bookmark" S,      K::Button,  74,   4,  20,  18, G::Bookmark,   nullptr},              \
  {"Capture" S,       K::Button,  96,   4,  20,  18, G::Capture,    nullptr},              \
  {"Configure" S,     K::Button, 352,   4,  20,  18, G::Configure,  nullptr},              \
  {"Skins" S,         K::Button, 374,   4,  20,  18, G::Skins,      nullptr},              \
  {"About" S,         K::Button, 396,   4,  20,  18, G::About,      nullptr},              \
  {"Help" S,          K::Button, 418,   4,  20,  18, G::Help,       nullptr},              \
  {"Minimize" S,      K::Button, 440,   4,  20,  18, G::Minimize,   nullptr},              \
  {"Power off" S,     K::Button, 462,   4,  20,  18, G::Power,      nullptr},              \
  {"Time" S,          K::Text,    14,  27, 116,  22, G::None, "00:00:00", nullptr, 20},    \
  {"Hms" S,           K::Text,    14,  48, 116,  11, G::None, "00:00:00", nullptr, 9},     \
  {"Title" S,         K::Text,   136,  28,  64,  14, G::None, "T --",     nullptr, 11},    \
  {"Ch" S,            K::Text,   204,  28,  64,  14, G::None, "C --",     nullptr, 11},    \
  {"Speed Down" S,    K::Button, 280,  28,  16,  14, G::SpeedDown,  nullptr},              \
  {"Speed" S,         K::Text,   298,  28,  44,  14, G::None, "1.0 X",    nullptr, 11, Align::Center}, \
  {"Speed Up" S,      K::Button, 344,  28,  16,  14, G::SpeedUp,    nullptr},              \
  {"MediaType" S,     K::Switch, 364,  28,  82,  14, G::None,       nullptr},              \
  {"MuteType" S,      K::Switch, 450,  27,  24,  16, G::None,       nullptr},              \
  {"RepeatType" S,    K::Switch, 136,  45,  66,  13, G::None,       nullptr},              \
  {"SpeedType" S,     K::Text,   204,  45,  30,  13, G::None, "",         nullptr, 10, Align::Right, "X"}, \
  {"ChannelType" S,   K::Switch, 248,  45,  68,  13, G::None,       nullptr},              \
  {"SubtitleType" S,  K::Text,   318,  45,  76,  13, G::None, "",         nullptr, 10},    \
  {"AudioType" S,     K::Text,   396,  45,  78,  13, G::None, "",         nullptr, 10},    \
  {"Navigational" S,  K::Slider,   8,  65, 472,  12, G::None,       nullptr},              \
  {"Play" S,          K::Button,  10,  82,  32,  32, G::Play,       nullptr},              \
  {"Pause" S,         K::Button,  46,  84,  28,  28, G::Pause,      nullptr},              \
  {"Stop" S,          K::Button,  78,  84,  28,  28, G::Stop,       nullptr},              \
  {"Step" S,          K::Button, 110,  84,  28,  28, G::Step,       nullptr},              \
  {"Previous" S,      K::Button, 142,  84,  28,  28, G::Previous,   nullptr},              \
  {"Backward" S,      K::Button, 174,  84,  28,  28, G::Backward,   nullptr},              \
  {"Forward" S,       K::Button, 206,  84,  28,  28, G::Forward,    nullptr},              \
  {"Next" S,          K::Button, 238,  84,  28,  28, G::Next,       nullptr},              \
  {"Eject" S,         K::Button, 270,  84,  28,  28, G::Eject,      nullptr},              \
  {"Mute" S,          K::TwoState, 308, 87,  22,  22, G::Speaker,   nullptr},              \
  {"Volume Down" S,   K::Button, 333,  91,  14,  14, G::VolumeDown, nullptr},              \
  {"Volume" S,        K::Slider, 349,  91,  70,  14, G::None,       nullptr},              \
  {"Volume Up" S,     K::Button, 421,  91,  14,  14, G::VolumeUp,   nullptr},              \
  {"Full Screen" S,   K::Button, 440,  87,  22,  22, G::FullScreen, nullptr},              \
  {"- 32 X" S,        K::Button,  10, 119,  36,  18, G::None, "-32x",  nullptr},           \
  {"- 16 X" S,        K::Button,  48, 119,  36,  18, G::None, "-16x",  nullptr},           \
  {"- 8 X" S,         K::Button,  86, 119,  36,  18, G::None, "-8x",   nullptr},           \
  {"- 4 X" S,         K::Button, 124, 119,  36,  18, G::None, "-4x",   nullptr},           \
  {"1 X" S,           K::Button, 162, 119,  36,  18, G::None, "1x",    nullptr},           \
  {"+ 4 X" S,         K::Button, 200, 119,  36,  18, G::None, "+4x",   nullptr},           \
  {"+ 8 X" S,         K::Button, 238, 119,  36,  18, G::None, "+8x",   nullptr},           \
  {"+ 16 X" S,        K::Button, 276, 119,  36,  18, G::None, "+16x",  nullptr},           \
  {"+ 32 X" S,        K::Button, 314, 119,  36,  18, G::None, "+32x",  nullptr},           \
  {"Specified Time" S, K::Button, 364, 119, 36,  18, G::Clock,      nullptr},              \
  {"Repeat" S,        K::Button, 402, 119,  36,  18, G::Repeat,     nullptr},              \
  {"Effect" S,        K::Button, 440, 119,  36,  18, G::Effect,     nullptr}

// The macro pastes its argument after every name literal, and adjacent string literals join, so
// with "" the row stays "Play" while the advanced table gets "Play_U". The panel's displays lie
// between y 27 and 59, inside the LCD well the painter draws from y 25 to 61. The last rows end at
// y 137, within the 142 pixel height.
constexpr ArtArea kPanel[] = {
  KV_PANEL_ROWS(""),
  {"Panel",           K::Button, 464,  87,  18,  22, G::PanelOpen,  nullptr},
};

// The advanced layout repeats the shared rows under "_U" names and swaps the toggle for one that
// closes the panel. It adds a number keypad, a direction pad and text buttons from y 150 down to y
// 236. These sit below the separator the painter draws at y 143.5 and inside the 250 pixel height.
// The keypad and pad names carry no suffix.
constexpr ArtArea kPanelAdvanced[] = {
  KV_PANEL_ROWS("_U"),
  {"Panel_U",         K::Button, 464,  87,  18,  22, G::PanelClose, nullptr},
  {"1",               K::Button,  14, 150,  28,  20, G::None, "1",   nullptr},
  {"2",               K::Button,  44, 150,  28,  20, G::None, "2",   nullptr},
  {"3",               K::Button,  74, 150,  28,  20, G::None, "3",   nullptr},
  {"4",               K::Button,  14, 172,  28,  20, G::None, "4",   nullptr},
  {"5",               K::Button,  44, 172,  28,  20, G::None, "5",   nullptr},
  {"6",               K::Button,  74, 172,  28,  20, G::None, "6",   nullptr},
  {"7",               K::Button,  14, 194,  28,  20, G::None, "7",   nullptr},
  {"8",               K::Button,  44, 194,  28,  20, G::None, "8",   nullptr},
  {"9",               K::Button,  74, 194,  28,  20, G::None, "9",   nullptr},
  {"0",               K::Button,  14, 216,  28,  20, G::None, "0",   nullptr},
  {"+10",             K::Button,  44, 216,  58,  20, G::None, "+10", nullptr},
  {"Up",              K::Button, 158, 150,  32,  26, G::Up,         nullptr},
  {"Left",            K::Button, 124, 178,  32,  26, G::Left,       nullptr},
  {"Enter",           K::Button, 158, 178,  32,  26, G::Enter,      nullptr},
  {"Right",           K::Button, 192, 178,  32,  26, G::Right,      nullptr},
  {"Down",            K::Button, 158, 206,  32,  26, G::Down,       nullptr},
  {"Next Subtitle",   K::Button, 250, 150, 104,  24, G::None, "SUBTITLE", nullptr},
  {"Next Audio",      K::Button, 250, 178, 104,  24, G::None, "AUDIO",    nullptr},
  {"Next Angle",      K::Button, 250, 206, 104,  24, G::None, "ANGLE",    nullptr},
  {"OSD",             K::Button, 364, 150, 112,  24, G::None, "OSD",      nullptr},
  {"Close Panel",     K::Button, 364, 206, 112,  24, G::PanelClose, nullptr},
};
#undef KV_PANEL_ROWS

// The dialog's client area spans x 8 to 392 and y 32 to 292 of the 400 x 300 window. The caption
// is an empty text display whose anchor string names the left, right and top edges.
constexpr ArtArea kDialog[] = {
  {"Client",  K::Client,  8,  32, 384, 260, G::None,  nullptr, "Left Right Top Bottom"},
  {"Caption", K::Text,   14,   7, 340,  20, G::None,  "",      "Left Right Top", 13},
  {"Close",   K::Button, 368,  6,  24,  22, G::Close, nullptr, "Right Top"},
};

// The popup holds one centred text display starting at x 64. This leaves the left part of the 260
// x 80 window to the hourglass the painter draws between x 26 and 50.
constexpr ArtArea kPopup[] = {
  {"Message", K::Text, 64, 18, 180, 44, G::None, "", nullptr, 14, Align::Center},
};
// clang-format on

const ArtWindow kMainWindow{"DisplayMain.fsk", {600, 450}, kMain, {}, {}};
// Only the control panel has a second layout: 488 x 142 normally and 488 x 250 advanced, with the
// extra height holding the rows at y 150 and below. The other windows pass an empty span and an
// empty size there.
const ArtWindow kControlPanel{"playmain.fsk", {488, 142}, kPanel, kPanelAdvanced, {488, 250}};
const ArtWindow kDialogWindow{"ChildForm.fsk", {400, 300}, kDialog, {}, {}};
const ArtWindow kPopupWindow{"PopForm.fsk", {260, 80}, kPopup, {}, {}};

}  // namespace

// Each accessor returns a reference to a namespace-scope object that lives for the whole run; its
// spans point into the constant tables. The main window is 600 x 450. Its video client spans x 8
// to 592 and y 32 to 404, and the button row starts at y 412, leaving room for the painter's
// separator at y 408.5.
const ArtWindow& mainWindowLayout() { return kMainWindow; }
const ArtWindow& controlPanelLayout() { return kControlPanel; }
const ArtWindow& dialogLayout() { return kDialogWindow; }
const ArtWindow& popupLayout() { return kPopupWindow; }

}  // namespace kv::skin::art
