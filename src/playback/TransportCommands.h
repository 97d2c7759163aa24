#pragma once
// The transport's commands in the command registry: play and pause, stop, frame step, the
// fast-scan rates, the speeds, go to a time, the seek steps and the three marks.

namespace kv::input {
class CommandRegistry;
}

namespace kv::playback {

class Transport;

void registerTransportCommands(input::CommandRegistry& commands, Transport& transport);

}  // namespace kv::playback
