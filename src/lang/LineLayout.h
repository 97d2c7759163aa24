#pragma once
// Fixed line numbers of a language pack that more than one window relies on, and the line
// groups that fill lists. A list is cleared and refilled in line order, so an entry's index is
// its line's offset within the group.

#include <array>

namespace kv::lang {

inline constexpr int kPackLineCount = 440;      // lines 0-439 of a built-in pack
inline constexpr int kRequiredLineCount = 439;  // lines 0-438; 439 is the empty last paragraph

namespace line {
inline constexpr int FontName = 0;  // font of the plain dialogs
inline constexpr int FontSize = 1;  // its size in points
inline constexpr int Seconds = 14;  // unit words of the jump captions and go-to labels
inline constexpr int Minutes = 15;
inline constexpr int Hours = 16;
inline constexpr int Language = 399;  // caption of the Language submenus
inline constexpr int Before = 432;    // jump caption of a backward step
inline constexpr int After = 433;     // jump caption of a forward step
}  // namespace line

struct LineRange {
  int first;
  int count;
  constexpr int line(int index) const { return first + index; }
};

namespace lines {
inline constexpr LineRange AudioPresets{76, 20};
inline constexpr LineRange SpeakerModes{97, 9};
inline constexpr LineRange VideoPresets{115, 7};
inline constexpr LineRange Environments{195, 3};
inline constexpr LineRange AudioEffectPages{189, 4};
inline constexpr LineRange ReverbEnvironments{218, 30};
inline constexpr LineRange Messages{258, 21};
inline constexpr LineRange OptionsPages{322, 9};
}  // namespace lines

// The side panel's page list, in page order: chapters, bookmarks, captures, video effects,
// audio effects, playlist.
inline constexpr std::array<int, 6> kPanelPageLines = {46, 43, 141, 112, 73, 155};

}  // namespace kv::lang
