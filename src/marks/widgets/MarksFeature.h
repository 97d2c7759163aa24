#pragma once
// Bookmarks and captures as a feature: the bookmark and capture pages of the side panel, the
// resume question (dialog host page C), the bookmark items of the bookmark menus, and the
// commands (add, go to, delete, capture, save, copy, wallpaper).

#include "core/widgets/FeatureRegistry.h"

namespace kv::marks {

void registerMarksFeature(core::FeatureRegistry& features);

}  // namespace kv::marks
