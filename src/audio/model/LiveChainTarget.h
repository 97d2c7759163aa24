#pragma once
// The player's DspTarget: the chain settings the effects model chose, kept for the life of the
// program and put into every kvdsp element that joins a graph. A graph build makes a fresh
// element (its properties at their neutral values); attach() replays every value the model set
// since the start, in parameter-table order, so each graph plays with the stored settings. A
// value set while an element is attached reaches it at once.
//
// Values the model never set stay neutral (the speed stage belongs to the transport's rate
// seek). Any thread may call any member: the graph adds its DSP element on a streaming thread.

#include "audio/model/DspTarget.h"

#include <memory>
#include <mutex>
#include <vector>

typedef struct _GstElement GstElement;

namespace kv::audio {

class ElementTarget;

class LiveChainTarget final : public DspTarget {
 public:
  LiveChainTarget();
  ~LiveChainTarget() override;

  void set(ParamId id, double value, int index = 0) override;
  double get(ParamId id, int index = 0) const override;

  // The element of the graph now; replays the settings into it. A second call replaces the
  // first element.
  void attach(GstElement* element);
  // The element left its graph (nothing happens for another element).
  void detach(GstElement* element);
  bool attached() const;

 private:
  mutable std::mutex mutex_;
  ParamStore wanted_;
  std::vector<bool> chosen_;  // per parameter slot: set by the model since the start
  std::unique_ptr<ElementTarget> element_;
  GstElement* raw_ = nullptr;
};

}  // namespace kv::audio
