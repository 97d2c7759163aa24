#pragma once
// Where the effects logic sends stage parameters: the chain of a kvdsp element in the player,
// or a Chain's parameter store directly.

#include "audio/dsp/Params.h"

namespace kv::audio {

class DspTarget {
 public:
  virtual ~DspTarget() = default;
  virtual void set(ParamId id, double value, int index = 0) = 0;
  virtual double get(ParamId id, int index = 0) const = 0;
};

// Writes straight into a parameter store (a Chain's params(), or the store behind an element).
class ParamStoreTarget final : public DspTarget {
 public:
  explicit ParamStoreTarget(ParamStore& store) : store_(store) {}
  void set(ParamId id, double value, int index = 0) override { store_.set(id, value, index); }
  double get(ParamId id, int index = 0) const override { return store_.get(id, index); }

 private:
  ParamStore& store_;
};

}  // namespace kv::audio
