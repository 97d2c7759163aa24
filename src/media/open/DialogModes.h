#pragma once
// The dialog host's modes: one integer shared by the callers and the host, selecting its page
// (page = mode - 1), the buttons shown and how the OK button starts.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kv::open {

enum class DialogMode : int {
  Aspect = 1,
  GoToTime = 2,
  Resume = 3,
  OpenMedia = 4,
  SubtitleFont = 5,
  Favourites = 6,
  Search = 7,
  PlaylistName = 8,
  Keyword = 9,
};

enum class OkStart { Enabled, Disabled, WhenEditFilled };

struct DialogModeInfo {
  DialogMode mode;
  char pageCaption;  // "A".."I"
  bool okAndCancel;  // OK spSkinButton1 and Cancel spSkinButton2
  bool secondOk;     // spSkinButton3
  bool checkBox;     // spSkinCheckRadioBox3
  OkStart okStart;
};

inline constexpr int kDialogModeCount = 9;

// The row of `mode`, or nullptr outside 1..9.
const DialogModeInfo* dialogModeInfo(DialogMode mode);
inline int pageForMode(DialogMode mode) { return int(mode) - 1; }

// Check box width: 6 pixels per caption character and 32 for the box.
inline int checkBoxWidth(const QString& caption) { return int(caption.size()) * 6 + 32; }

// Top-left corner that centres a window of `own` size over the main window: `mainFrame` is the
// main window's frame, `mainClientLeft` the left edge of its client area.
QPoint centreOverMain(const QRect& mainFrame, int mainClientLeft, const QSize& own);

// Page D ("open media file") on show: window size, browse buttons and edits.
struct PageDLayout {
  QSize window;
  int browseLeft;  // both browse buttons
  int editWidth;   // both edits, starting at editLeft
};
PageDLayout pageDLayout(int mediaLabelWidth, int subtitleLabelWidth, int editLeft, int browseWidth);

}  // namespace kv::open
