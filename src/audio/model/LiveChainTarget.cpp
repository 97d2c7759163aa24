/*
 * Keeps every chain value the model sets in a ParamStore, and marks each slot it sets. When an
 * element is attached, the marked slots are replayed into it, and later writes go straight through
 * to it. One mutex guards the store, the marks and the element, so an attach on one thread and a
 * set on another happen one after the other, never interleaved.
 */
#include "audio/model/LiveChainTarget.h"

#include "audio/model/ElementTarget.h"

namespace kv::audio {

// A slot's index is kParamOffsets[id] plus the element index. All slots start unmarked, so a new
// element keeps its own values until the model sets them.
LiveChainTarget::LiveChainTarget() : chosen_(std::size_t(kParamSlotCount), false) {}
LiveChainTarget::~LiveChainTarget() = default;

void LiveChainTarget::set(ParamId id, double value, int index) {
  const ParamDef& def = paramDef(id);
  // An invalid index is neither stored nor marked.
  if (index < 0 || index >= def.count) return;
  // One lock around the store and the element: a replay on another thread never writes an
  // older value over this one.
  std::lock_guard lock(mutex_);
  wanted_.set(id, value, index);
  chosen_[std::size_t(kParamOffsets[int(id)] + index)] = true;
  // The element gets the value as the store holds it, which is the same value a later replay
  // sends.
  if (element_) element_->set(id, wanted_.get(id, index), index);
}

double LiveChainTarget::get(ParamId id, int index) const {
  std::lock_guard lock(mutex_);
  return wanted_.get(id, index);
}

void LiveChainTarget::attach(GstElement* element) {
  std::lock_guard lock(mutex_);
  // Attaching the same element again does not replay the settings.
  if (element == raw_) return;
  // Replacing the ElementTarget releases the old element's reference. A null element detaches.
  element_ = element ? std::make_unique<ElementTarget>(element) : nullptr;
  raw_ = element;
  if (!element_) return;
  for (int i = 0; i < int(ParamId::Count); ++i) {
    const auto id = ParamId(i);
    for (int k = 0; k < kParamTable[i].count; ++k)
      if (chosen_[std::size_t(kParamOffsets[i] + k)]) element_->set(id, wanted_.get(id, k), k);
  }
}

void LiveChainTarget::detach(GstElement* element) {
  std::lock_guard lock(mutex_);
  // A late detach of an old element leaves a newer attached element in place.
  if (element != raw_) return;
  element_.reset();
  raw_ = nullptr;
}

bool LiveChainTarget::attached() const {
  std::lock_guard lock(mutex_);
  return element_ != nullptr;
}

}  // namespace kv::audio
