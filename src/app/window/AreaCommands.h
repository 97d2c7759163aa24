#pragma once
// The skin areas' releases in the command registry: the menu command an area runs, and the
// commands only areas have ("Play" plays unless playing, "Pause" pauses unless paused, the
// seek bar "Navigational", the number keys).

#include "skin/widgets/AreaController.h"

#include <QString>

#include <optional>

namespace kv::core {
class PlayerCore;
}

namespace kv::app {

struct AreaControl {
  QString name;                 // the control whose command runs
  std::optional<int> argument;  // its own Tag unless given
};

// The control a release runs; none for displays, menus and what the player does not do yet.
std::optional<AreaControl> controlOfArea(const skin::AreaCommand& command);

// The commands of the areas that are no menu item.
void registerAreaCommands(core::PlayerCore& core);

}  // namespace kv::app
