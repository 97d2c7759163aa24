#pragma once
// The transport's commands in the command registry: play and pause, stop, frame step, the
// fast-scan rates, the speeds, go to a time, the seek steps and the three marks.

namespace kv::input {
class CommandRegistry;
}

namespace kv::playback {

class Repeat;
class Transport;

void registerTransportCommands(input::CommandRegistry& commands, Transport& transport);
// The repeat items: the eight modes, marks A and B and their clearing.
void registerRepeatCommands(input::CommandRegistry& commands, Repeat& repeat);

}  // namespace kv::playback
