#include "marks/FrameCapture.h"

#include "kvefl/EffectElement.h"
#include "playback/NamedFilters.h"

namespace kv::marks {

std::optional<CapturedFrame> captureFrame(playback::FilterGraph& graph) {
  GstElement* filter = graph.elementOf(playback::kEffectFilter);
  kvefl::ComPtr<kvefl::IEffectSnapshot> snapshot;
  if (!filter || kvefl::QueryElementInterface(filter, kvefl::IID_IEffectSnapshot, snapshot.out()) !=
                     kvefl::S_OK)
    return std::nullopt;
  int width = 0, height = 0;
  if (snapshot->GetVideoSize(&width, &height) != kvefl::S_OK || width <= 0 || height <= 0)
    return std::nullopt;
  CapturedFrame frame;
  frame.width = width;
  frame.height = height;
  frame.bgrx.resize(std::size_t(width) * std::size_t(height) * 4);
  kvefl::DeviceContext dc;
  dc.bits = frame.bgrx.data();
  dc.width = width;
  dc.height = height;
  dc.stride = width * 4;
  // The filter hands over the frame it holds in one step, so playback goes on: no pause, no gap
  // in the sound.
  if (snapshot->GetCurrentImage(&dc) != kvefl::S_OK) return std::nullopt;
  return frame;
}

}  // namespace kv::marks
