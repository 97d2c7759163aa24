#include "media/open/DialogModes.h"

#include <algorithm>

namespace kv::open {

namespace {
using enum OkStart;
// clang-format off
constexpr DialogModeInfo kModes[kDialogModeCount] = {
  // mode  page  ok+cancel  second OK  check box  OK starts
  {1,     'A',  true,      false,     false,     Enabled},
  {2,     'B',  true,      false,     false,     Enabled},
  {3,     'C',  false,     true,      true,      Enabled},
  {4,     'D',  true,      false,     false,     WhenEditFilled},
  {5,     'E',  true,      false,     true,      Enabled},
  {6,     'F',  true,      false,     false,     Enabled},
  {7,     'G',  true,      false,     false,     Disabled},
  {8,     'H',  true,      false,     false,     WhenEditFilled},
  {9,     'I',  true,      false,     false,     WhenEditFilled},
};
// clang-format on

// Page D: the window is the wider label plus this much; the browse buttons stand this far in
// from the right edge.
constexpr int kPageDExtraWidth = 328;
constexpr int kPageDHeight = 144;
constexpr int kBrowseRightMargin = 36;
}  // namespace

const DialogModeInfo* dialogModeInfo(int mode) {
  if (mode < 1 || mode > kDialogModeCount) return nullptr;
  return &kModes[mode - 1];
}

QPoint centreOverMain(const QRect& mainFrame, int mainClientLeft, const QSize& own) {
  return {mainClientLeft + mainFrame.width() / 2 - own.width() / 2 - 10,
          mainFrame.top() + mainFrame.height() / 2 - own.height() / 2 + 4};
}

PageDLayout pageDLayout(int mediaLabelWidth, int subtitleLabelWidth, int editLeft,
                        int browseWidth) {
  PageDLayout layout;
  layout.window = {std::max(mediaLabelWidth, subtitleLabelWidth) + kPageDExtraWidth, kPageDHeight};
  layout.browseLeft = layout.window.width() - kBrowseRightMargin - browseWidth;
  layout.editWidth = std::max(0, layout.browseLeft - editLeft);
  return layout;
}

}  // namespace kv::open
