#pragma once
// Disc structure read with libdvdread: the disc identifier and which menus the disc has.

#include "DvdTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::dvd {

struct DiscInfo {
  std::uint64_t discId = 0;
  bool hasTitleMenu = false;                 // in the video manager
  std::vector<std::uint8_t> vtsMenuMask;     // per title set (index 0 = set 1): bit n = menu id n
  std::vector<int> titleSetOfTitle;          // per title (index 0 = title 1)
  std::vector<int> audioCodings;             // libdvdread audio_format values used anywhere
  std::uint8_t prohibitedRegions = 0;        // bit n set: not for region n + 1
  bool playableInRegion(int region) const {  // region 1..8; 0 = no region check
    return region < 1 || region > 8 || !((prohibitedRegions >> (region - 1)) & 1);
  }
  bool hasMenu(MenuId menu, int titleSet) const;
};

// nullopt when the volume cannot be opened or its video manager IFO is unreadable.
std::optional<DiscInfo> readDiscInfo(const std::string& volume);

// The folder or device to open for a path the user gave: a VIDEO_TS.IFO file or a VIDEO_TS folder
// stands for the volume around it; anything else is passed through.
std::string volumeFromPath(const std::string& path);

}  // namespace kv::dvd
