#pragma once
// A capture of the picture on show, taken from the effect filter's held frame through its
// snapshot interface, while playback goes on. The pixels stay raw (B, G, R, 0 per pixel, rows of
// width * 4 bytes); the windows make pictures of them.

#include "playback/FilterGraph.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kv::marks {

struct CapturedFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgrx;  // width * 4 bytes a row
};

// The frame a "kveffectfilter" element holds; empty without one.
std::optional<CapturedFrame> snapshotOf(GstElement* effectFilter);
// The frame the player's effect filter holds, else the one the video window shows; empty when
// neither has one.
std::optional<CapturedFrame> captureFrame(playback::FilterGraph& graph);

}  // namespace kv::marks
