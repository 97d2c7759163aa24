#pragma once
// A DspTarget over a kvdsp element: the player creates the element by factory name (it never
// links the plugin) and drives it through its properties, whose names come from the same
// parameter table. Property writes are thread-safe on the element's side.

#include "audio/model/DspTarget.h"

typedef struct _GstElement GstElement;

namespace kv::audio {

class ElementTarget final : public DspTarget {
 public:
  // Holds a reference on `element` for its lifetime.
  explicit ElementTarget(GstElement* element);
  ~ElementTarget() override;
  ElementTarget(const ElementTarget&) = delete;
  ElementTarget& operator=(const ElementTarget&) = delete;

  void set(ParamId id, double value, int index = 0) override;
  double get(ParamId id, int index = 0) const override;

 private:
  GstElement* element_;
};

}  // namespace kv::audio
