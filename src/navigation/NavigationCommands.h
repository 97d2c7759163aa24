#pragma once
// The navigation's commands in the command registry: the DVD menus, the next-stream commands,
// the stream items, previous and next part, and the jump to a part of the chapter list.

#include "navigation/ChapterNavigation.h"
#include "navigation/DvdSession.h"

namespace kv::input {
class CommandRegistry;
}

namespace kv::navigation {

// Controls the run-time menu items run, with the item's Tag as the argument.
inline constexpr char kSubtitleStreamControl[] = "SubtitleStream";
inline constexpr char kAudioStreamControl[] = "AudioStream";
inline constexpr char kAngleControl[] = "AngleStream";
inline constexpr char kPartControl[] = "ChapterPart";  // dvdPartArgument or a 0-based index

void registerNavigationCommands(input::CommandRegistry& commands, DvdSession& dvd,
                                ChapterNavigation& chapters);

}  // namespace kv::navigation
