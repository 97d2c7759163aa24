#pragma once
// The subtitle menu's commands in the command registry: the style switches, the alignment, the
// text size and showing subtitles at all.

namespace kv::input {
class CommandRegistry;
}

namespace kv::subtitles {

class SubtitleEngine;

void registerSubtitleCommands(input::CommandRegistry& commands, SubtitleEngine& engine);

}  // namespace kv::subtitles
