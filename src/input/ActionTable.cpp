/*
 * Holds the 89 action rows as one constexpr array and answers lookups on it. Small constexpr
 * helpers build the name and effect parts so each row fits on one line, and shared sets name the
 * menu items that many rows need enabled. A compile-time check ties row i to action number i + 1,
 * which lets findAction index the array directly; findActionByMenuItem scans it in number order.
 * The array has static storage, so the pointers and the span handed out stay valid for the whole
 * run.
 */
#include "input/ActionTable.h"

#include <algorithm>

namespace kv::input {

namespace {

using Items = std::array<std::string_view, 2>;

// A name made only of a language line, with no text and no jump step.
constexpr ListName line(int n) { return ListName{n, {}, -1, false}; }
constexpr ListName lineAndText(int n, std::string_view text) {
  return ListName{n, text, -1, false};
}
// A name with no language line, as in aspect-ratio rows 67 to 70 such as "4 : 3".
constexpr ListName fixedText(std::string_view text) { return ListName{-1, text, -1, false}; }
// A name built only from jump step 0..3 and direction. Rows 23 to 30 pair it with a jump effect of
// the same step and direction: Left/Right use 0, Ctrl+ 1, Alt+ 2, Shift+ 3.
constexpr ListName jumpName(int step, bool backward) { return ListName{-1, {}, step, backward}; }

// Runs one menu item's command; step and direction keep their zero defaults.
constexpr ActionEffect run(std::string_view command) {
  return ActionEffect{EffectKind::Command, command, 0, false};
}
// Stores the step index rather than an amount, with direction as a flag; for example, Ctrl+Left is
// step 1 with back true.
constexpr ActionEffect jump(std::string_view command, int step, bool back) {
  return ActionEffect{EffectKind::Jump, command, step, back};
}

// No item is listed, so the action is available at any time; rows 60 to 89 all use this set.
constexpr Items always{};
// ff serves the Ctrl+ rate rows 4 to 11, fw the Alt+ rate rows 12 to 19, and seekable the seek and
// jump rows 20 to 33. repeat, speedMenu and dvdMenu serve their own groups. Rows that need two
// enabled items spell the pair out inline, e.g. row 35 needs both Repeat1 and RepeatTitle1.
constexpr Items ff{"FastBackward1", {}};
constexpr Items fw{"FastForward1", {}};
constexpr Items seekable{"SpecifiedTime1", {}};
constexpr Items repeat{"Repeat1", {}};
constexpr Items speedMenu{"PlaybackSpeed1", {}};
// In kActions, rows 6 and 14 give their key to N1X2 and N1X1 but run Play1, and every row with two
// menu items runs the first of them.
constexpr Items dvdMenu{"DVDMenu1", {}};

// clang-format off
constexpr std::array<ActionDef, kActionCount> kActions{{
  {1, "Space", line(4), {"Play1"}, {"Play1"}, run("Play1")},
  {2, "Ctrl+Space", line(5), {"Stop1"}, {"Stop1"}, run("Stop1")},
  {3, "F", line(6), {"Step1"}, {"Step1"}, run("Step1")},
  {4, "Ctrl+1", lineAndText(8, "1/4 X"), {"N14X2"}, ff, run("N14X2")},
  {5, "Ctrl+2", lineAndText(8, "1/2 X"), {"N12X2"}, ff, run("N12X2")},
  {6, "Ctrl+0", lineAndText(8, "1 X"), {"N1X2"}, ff, run("Play1")},
  {7, "Ctrl+3", lineAndText(8, "2 X"), {"N2X2"}, ff, run("N2X2")},
  {8, "Ctrl+4", lineAndText(8, "4 X"), {"N4X2"}, ff, run("N4X2")},
  {9, "Ctrl+5", lineAndText(8, "8 X"), {"N8X2"}, ff, run("N8X2")},
  {10, "Ctrl+6", lineAndText(8, "16 X"), {"N16X2"}, ff, run("N16X2")},
  {11, "Ctrl+7", lineAndText(8, "32 X"), {"N32X2"}, ff, run("N32X2")},
  {12, "Alt+1", lineAndText(9, "1/4 X"), {"N14X1"}, fw, run("N14X1")},
  {13, "Alt+2", lineAndText(9, "1/2 X"), {"N12X1"}, fw, run("N12X1")},
  {14, "Alt+0", lineAndText(9, "1 X"), {"N1X1"}, fw, run("Play1")},
  {15, "Alt+3", lineAndText(9, "2 X"), {"N2X1"}, fw, run("N2X1")},
  {16, "Alt+4", lineAndText(9, "4 X"), {"N4X1"}, fw, run("N4X1")},
  {17, "Alt+5", lineAndText(9, "8 X"), {"N8X1"}, fw, run("N8X1")},
  {18, "Alt+6", lineAndText(9, "16 X"), {"N16X1"}, fw, run("N16X1")},
  {19, "Alt+7", lineAndText(9, "32 X"), {"N32X1"}, fw, run("N32X1")},
  {20, "Ctrl+Alt+G", line(11), {"SpecifiedTime1"}, seekable, run("SpecifiedTime1")},
  {21, "PgUp", line(12), {"PreviousChapter1"}, seekable, run("PreviousChapter1")},
  {22, "PgDn", line(13), {"NextChapter1"}, seekable, run("NextChapter1")},
  {23, "Left", jumpName(0, true), {"Backward_5"}, seekable, jump("Backward_5", 0, true)},
  {24, "Right", jumpName(0, false), {"Forward_5"}, seekable, jump("Forward_5", 0, false)},
  {25, "Ctrl+Left", jumpName(1, true), {"Backward_30"}, seekable, jump("Backward_30", 1, true)},
  {26, "Ctrl+Right", jumpName(1, false), {"Forward_30"}, seekable, jump("Forward_30", 1, false)},
  {27, "Alt+Left", jumpName(2, true), {"Backward_1S"}, seekable, jump("Backward_1S", 2, true)},
  {28, "Alt+Right", jumpName(2, false), {"Forward_1S"}, seekable, jump("Forward_1S", 2, false)},
  {29, "Shift+Left", jumpName(3, true), {"Backward_10S"}, seekable, jump("Backward_10S", 3, true)},
  {30, "Shift+Right", jumpName(3, false), {"Forward_10S"}, seekable, jump("Forward_10S", 3, false)},
  {31, "Ctrl+Home", line(17), {"PositionA"}, seekable, run("PositionA")},
  {32, "Ctrl+Del", line(18), {"PositionB"}, seekable, run("PositionB")},
  {33, "Ctrl+End", line(19), {"PositionC"}, seekable, run("PositionC")},
  {34, "F1", line(21), {"RepeatOff1"}, repeat, run("RepeatOff1")},
  {35, "F2", line(22), {"RepeatTitle1"}, {"Repeat1", "RepeatTitle1"}, run("RepeatTitle1")},
  {36, "F3", line(23), {"RepeatChapter1"}, repeat, run("RepeatChapter1")},
  {37, "F4", line(24), {"ABRepeat1"}, {"Repeat1", "ABRepeat1"}, run("ABRepeat1")},
  {38, "Shift+A", line(25), {"SetA1"}, {"Repeat1", "SetA1"}, run("SetA1")},
  {39, "Shift+B", line(26), {"SetB1"}, {"Repeat1", "SetB1"}, run("SetB1")},
  {40, "Shift+C", line(27), {"ClearABPoint1"}, {"Repeat1", "ClearABPoint1"}, run("ClearABPoint1")},
  {41, "F5", line(28), {"LearningMode05Seconds1"}, repeat, run("LearningMode05Seconds1")},
  {42, "F6", line(29), {"LearningMode10Seconds1"}, repeat, run("LearningMode10Seconds1")},
  {43, "F7", line(30), {"LearningMode15Seconds1"}, repeat, run("LearningMode15Seconds1")},
  {44, "F8", line(31), {"LearningMode20Seconds1"}, repeat, run("LearningMode20Seconds1")},
  {45, "Num -", line(33), {"SpeedDown"}, speedMenu, run("SpeedDown")},
  {46, "Num *", line(34), {"NormalSpeed"}, speedMenu, run("NormalSpeed")},
  {47, "Num +", line(35), {"SpeedUp"}, speedMenu, run("SpeedUp")},
  {48, "Shift+1", line(37), {"RootMenu1", "RootMenu2"}, dvdMenu, run("RootMenu1")},
  {49, "Shift+2", line(38), {"TitleMenu1", "TitleMenu2"}, dvdMenu, run("TitleMenu1")},
  {50, "Shift+3", line(39), {"ChapterMenu1", "ChapterMenu2"}, {"DVDMenu1", "ChapterMenu1"}, run("ChapterMenu1")},
  {51, "Shift+4", line(40), {"SubtitleMenu1", "SubtitleMenu2"}, {"DVDMenu1", "SubtitleMenu1"}, run("SubtitleMenu1")},
  {52, "Shift+5", line(41), {"AudioMenu1", "AudioMenu2"}, {"DVDMenu1", "AudioMenu1"}, run("AudioMenu1")},
  {53, "Shift+6", line(42), {"AngleMenu1", "AngleMenu2"}, {"DVDMenu1", "AngleMenu1"}, run("AngleMenu1")},
  {54, "C", line(47), {"BrowserChapter1", "BrowserChapter2"}, {"Chapter1", "BrowserChapter1"}, run("BrowserChapter1")},
  {55, "B", line(45), {"BrowserBookmark1", "BrowserBookmark2"}, {"Bookmark1", "BrowserBookmark1"}, run("BrowserBookmark1")},
  {56, "A", line(44), {"AddBookmark1", "AddBookmark2"}, {"Bookmark1", "AddBookmark1"}, run("AddBookmark1")},
  {57, "Ctrl+F1", line(68), {"NextSubtitle"}, {"Subtitle1", "NextSubtitle"}, run("NextSubtitle")},
  {58, "Ctrl+F2", line(70), {"NextAudio"}, {"Audio1", "NextAudio"}, run("NextAudio")},
  {59, "Ctrl+F3", line(72), {"NexiAngle"}, {"Angle1", "NexiAngle"}, run("NexiAngle")},
  {60, "N", line(106), {"NormalOutput1"}, always, run("NormalOutput1")},
  {61, "[", line(107), {"MixesLeftChannel1"}, always, run("MixesLeftChannel1")},
  {62, "]", line(108), {"MixesRightChannel1"}, always, run("MixesRightChannel1")},
  {63, "Up", line(109), {"VolumeUp1"}, always, run("VolumeUp1")},
  {64, "Down", line(110), {"VolumeDown1"}, always, run("VolumeDown1")},
  {65, "M", line(111), {"Mute1"}, always, run("Mute1")},
  {66, "Shift+F1", line(126), {"AR1"}, always, run("AR1")},
  {67, "Shift+F2", fixedText("4 : 3"), {"AR2"}, always, run("AR2")},
  {68, "Shift+F3", fixedText("16 : 9"), {"AR3"}, always, run("AR3")},
  {69, "Shift+F4", fixedText("1.85 : 1"), {"AR4"}, always, run("AR4")},
  {70, "Shift+F5", fixedText("2.35 : 1"), {"AR5"}, always, run("AR5")},
  {71, "Shift+F6", line(127), {"AR6"}, always, run("AR6")},
  {72, "Alt+Enter", line(135), {"VideoWindow_7"}, always, run("VideoWindow_7")},
  {73, "Ctrl+Alt+Left", line(136), {"VideoWindow_8"}, always, run("VideoWindow_8")},
  {74, "Ctrl+Alt+Right", line(137), {"VideoWindow_9"}, always, run("VideoWindow_9")},
  {75, "Ctrl+Alt+Up", line(138), {"VideoWindow_10"}, always, run("VideoWindow_10")},
  {76, "Ctrl+Alt+Down", line(139), {"VideoWindow_11"}, always, run("VideoWindow_11")},
  {77, "Ctrl+Alt+Enter", line(140), {"VideoWindow_12"}, always, run("VideoWindow_12")},
  {78, "Ctrl+Alt+C", line(142), {"CaptureImage_1", "CaptureImage2_1"}, always, run("CaptureImage_1")},
  {79, "Ctrl+Alt+B", line(143), {"CaptureImage_2", "CaptureImage2_2"}, always, run("CaptureImage_2")},
  {80, "Ctrl+O", line(149), {"OSDonoff1"}, always, run("OSDonoff1")},
  {81, "Ctrl+S", line(152), {"Search1", "Search2"}, always, run("Search1")},
  {82, "Ctrl+M", line(153), {"OpenMediaFiles1", "OpenMediaFiles2"}, always, run("OpenMediaFiles1")},
  {83, "Ctrl+D", line(154), {"DVDFromHDD1", "DVDFromHDD2"}, always, run("DVDFromHDD1")},
  {84, "Ctrl+P", line(155), {"PlayList1", "PlayList2"}, always, run("PlayList1")},
  {85, "Ctrl+F", line(159), {"Favorites_3"}, always, run("Favorites_3")},
  {86, "Ctrl+C", line(165), {"Configure1"}, always, run("Configure1")},
  {87, "Ctrl+H", line(166), {"N123"}, always, run("N123")},
  {88, "Ctrl+A", line(167), {"About1"}, always, run("About1")},
  {89, "Ctrl+E", line(168), {"Exit1"}, always, run("Exit1")},
}};
// clang-format on

constexpr bool numberedInOrder() {
  // Evaluated at compile time: the rows must run 1, 2, ..., 89 with no gap or repeat, because
  // findAction uses number - 1 as the index.
  for (int i = 0; i < kActionCount; ++i)
    if (kActions[static_cast<std::size_t>(i)].number != i + 1) return false;
  return true;
}
static_assert(numberedInOrder(), "action rows must be numbered 1..89 in order");

}  // namespace

// The fixed extent tells callers at compile time that there are exactly 89 rows.
std::span<const ActionDef, kActionCount> actionTable() { return kActions; }

const ActionDef* findAction(int number) {
  // Valid numbers are 1..89: 1 maps to kActions[0] and 89 to kActions[88]; 0, negatives and 90 or
  // more give null.
  if (number < 1 || number > kActionCount) return nullptr;
  return &kActions[static_cast<std::size_t>(number - 1)];
}

const ActionDef* findActionByMenuItem(std::string_view menuItem) {
  // Unused second slots are empty views, so an empty query would otherwise match row 1, whose
  // second slot is empty.
  if (menuItem.empty()) return nullptr;
  const auto it = std::find_if(kActions.begin(), kActions.end(), [&](const ActionDef& a) {
    // Both slots are compared, so row 48 is found by RootMenu1 or by RootMenu2; the first match in
    // number order wins.
    return a.menuItems[0] == menuItem || a.menuItems[1] == menuItem;
  });
  return it == kActions.end() ? nullptr : &*it;
}

}  // namespace kv::input
