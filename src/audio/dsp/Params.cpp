/*
 * Keeps every audio parameter in one flat array of atomic slots, laid out by kParamTable, with
 * kParamOffsets giving each parameter's first slot. Writers call set(), which clamps the value,
 * fills in derived parameters and bumps a generation counter. The audio thread calls
 * snapshotIfChanged(), which copies all slots only when that counter has moved.
 */
#include "audio/dsp/Params.h"

#include "audio/dsp/Presets.h"

#include <algorithm>
#include <cmath>

namespace kv::audio {

std::optional<ParamId> findParam(std::string_view name) {
  // A parameter's position in the table is its ParamId, so the index found casts straight to it.
  for (std::size_t i = 0; i < std::size(kParamTable); ++i)
    if (kParamTable[i].name == name) return static_cast<ParamId>(i);
  return std::nullopt;
}

double neutralValue(ParamId id, int index) {
  const ParamDef& def = paramDef(id);
  // For array parameters whose neutral is their index, element 3 gets 3.
  return def.neutralIsIndex ? index : def.neutral;
}

ParamSnapshot::ParamSnapshot() : values_(kParamSlotCount) {
  for (std::size_t i = 0; i < std::size(kParamTable); ++i)
    for (int k = 0; k < kParamTable[i].count; ++k)
      values_[kParamOffsets[i] + k] = neutralValue(static_cast<ParamId>(i), k);
}

ParamStore::ParamStore() : slots_(kParamSlotCount) { resetAll(); }

void ParamStore::resetAll() {
  for (std::size_t i = 0; i < std::size(kParamTable); ++i)
    for (int k = 0; k < kParamTable[i].count; ++k)
      slots_[kParamOffsets[i] + k].store(neutralValue(static_cast<ParamId>(i), k),
                                         std::memory_order_relaxed);
  // One release increment after all stores, so a reader that acquires the new generation sees
  // every reset slot.
  generation_.fetch_add(1, std::memory_order_release);
}

void ParamStore::store(ParamId id, double value, int index) {
  const ParamDef& def = paramDef(id);
  // An out-of-range index or a NaN value is dropped with no change.
  if (index < 0 || index >= def.count || std::isnan(value)) return;
  value = std::clamp(value, def.min, def.max);
  // Non-double types are rounded to a whole value in the current rounding mode.
  if (def.type != ParamType::Double) value = std::nearbyint(value);
  slots_[kParamOffsets[static_cast<int>(id)] + index].store(value, std::memory_order_relaxed);
}

void ParamStore::set(ParamId id, double value, int index) {
  store(id, value, index);
  const double stored = get(id, index);
  switch (id) {
    case ParamId::EqBands: {
      if (index < 0 || index >= kEqSliderCount) break;
      const int band = eqBandValueForSlider(static_cast<int>(stored));
      // One slider sets every band value from kEqBandBounds[index] up to, but not including,
      // kEqBandBounds[index + 1].
      for (int b = kEqBandBounds[index]; b < kEqBandBounds[index + 1]; ++b)
        store(ParamId::EqBandValues, band, b);
      break;
    }
    case ParamId::Environment: {
      const I3dl2Row& row = kEnvironmentRows[static_cast<int>(stored)];
      const double values[] = {
          row.room,        row.roomHf,           row.roomRolloff, row.decayTime,   row.decayHfRatio,
          row.reflections, row.reflectionsDelay, row.reverb,      row.reverbDelay, row.diffusion,
          row.density,     row.hfReference,      row.quality};
      // Relies on the thirteen environment parameters following EnvRoom in ParamId order, in the
      // same order as values.
      for (int k = 0; k < 13; ++k)
        store(static_cast<ParamId>(static_cast<int>(ParamId::EnvRoom) + k), values[k], 0);
      break;
    }
    case ParamId::SrsEnabled:
      store(ParamId::SurroundEnabled, stored, 0);
      store(ParamId::BandpassEnabled, stored, 0);
      break;
    case ParamId::Srs1: store(ParamId::SurroundVolume, stored, 0); break;
    case ParamId::Srs2: store(ParamId::BandpassHigh, stored, 0); break;
    // Inverted: Srs3 at 300 puts the band-pass low corner at 700.
    case ParamId::Srs3: store(ParamId::BandpassLow, 1000.0 - stored, 0); break;
    default: break;
  }
  // The derived stores do not bump the generation themselves; this one increment publishes the
  // whole change.
  generation_.fetch_add(1, std::memory_order_release);
}

double ParamStore::get(ParamId id, int index) const {
  if (index < 0 || index >= paramDef(id).count) return 0.0;
  return slots_[kParamOffsets[static_cast<int>(id)] + index].load(std::memory_order_relaxed);
}

bool ParamStore::snapshotIfChanged(ParamSnapshot& out, std::uint64_t& seenGeneration) const {
  const std::uint64_t now = generation_.load(std::memory_order_acquire);
  if (now == seenGeneration) return false;
  for (int i = 0; i < kParamSlotCount; ++i)
    out.values_[i] = slots_[i].load(std::memory_order_relaxed);
  seenGeneration = now;
  return true;
}

}  // namespace kv::audio
