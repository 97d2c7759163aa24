#pragma once
// The system-wide hot-key service of the desktop the player runs on: X11 key grabs when Qt runs
// on X11, the desktop portal's global shortcuts on Wayland where the portal offers them, and
// nothing otherwise (the player core then keeps its window-local keys).

#include "input/HotKeyService.h"

#include <memory>

namespace kv::input {

std::unique_ptr<HotKeyService> systemHotKeyService();

}  // namespace kv::input
