#pragma once
// The graph members the player manages by name, each mapped to GStreamer element factories
// (first one that exists wins) and a map from the player's pin names to pads. Data only.
//
// A pin is either a fixed pad of the element ("sink", "src") or a pad the element adds while
// it reads its input: those are picked by the media type of their caps, their order among the
// pads of that type, and for the transport-stream demultiplexer the program they belong to.

#include <span>
#include <string_view>

namespace kv::playback {

// Members with code of their own behind the name.
inline constexpr std::string_view kDspFilter = "DSPackDCDSPFilter";
inline constexpr std::string_view kVideoWindow = "DSVideoWindowEx1";
inline constexpr std::string_view kAudioRenderer = "DSound_Renderer";
inline constexpr std::string_view kEffectFilter = "OSD";

enum class FilterRole {
  Element,        // one element from the factory list
  FileReader,     // filesrc in front of the element; Load sets the file
  AudioRenderer,  // audio converters and the chosen audio sink
  VideoWindow,    // converter and the frame sink the video widget paints from
};

enum class PadDirection { In, Out };

struct PinDef {
  std::string_view pin;  // the player's pin name ("Video Out", "Raw Audio 0")
  PadDirection direction;
  std::string_view pad;   // fixed pad name; empty: a pad added while reading
  std::string_view caps;  // media-type prefix of an added pad ("video/", "audio/x-vorbis")
  int index = 0;          // n-th added pad of that type
  int program = -1;       // transport-stream program, -1: any
};

struct NamedFilterDef {
  std::string_view name;
  FilterRole role;
  std::span<const char* const> factories;  // empty: never available; for the renderer and
                                           // the window: their converter
  std::span<const PinDef> pins;
};

std::span<const NamedFilterDef> namedFilterTable();
const NamedFilterDef* findNamedFilter(std::string_view name);
const PinDef* findPin(const NamedFilterDef& filter, std::string_view pin);

// detachNamedMembers: every named member except the effect filter and the video window, in the
// order they are detached.
std::span<const std::string_view> filterClearOrder();

}  // namespace kv::playback
