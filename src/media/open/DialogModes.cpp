#include "media/open/DialogModes.h"

#include <algorithm>

namespace kv::open {

namespace {
using enum OkStart;
// clang-format off
constexpr DialogModeInfo kModes[kDialogModeCount] = {
  // mode                     page  ok+cancel  second OK  check box  OK starts
  {DialogMode::Aspect,       'A',  true,      false,     false,     Enabled},
  {DialogMode::GoToTime,     'B',  true,      false,     false,     Enabled},
  {DialogMode::Resume,       'C',  false,     true,      true,      Enabled},
  {DialogMode::OpenMedia,    'D',  true,      false,     false,     WhenEditFilled},
  {DialogMode::SubtitleFont, 'E',  true,      false,     true,      Enabled},
  {DialogMode::Favourites,   'F',  true,      false,     false,     Enabled},
  {DialogMode::Search,       'G',  true,      false,     false,     Disabled},
  {DialogMode::PlaylistName, 'H',  true,      false,     false,     WhenEditFilled},
  {DialogMode::Keyword,      'I',  true,      false,     false,     WhenEditFilled},
};
// clang-format on

// Page D: the window is the wider label plus this much; the browse buttons stand this far in
// from the right edge.
constexpr int kPageDExtraWidth = 328;
constexpr int kPageDHeight = 144;
constexpr int kBrowseRightMargin = 36;
}  // namespace

const DialogModeInfo* dialogModeInfo(DialogMode mode) {
  if (int(mode) < 1 || int(mode) > kDialogModeCount) return nullptr;
  return &kModes[int(mode) - 1];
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
