#pragma once
// The two analyses of the visualisation, fed one block of the audio before the effect chain
// (interleaved float, channels mixed into one): the waveform, one screen value per sample
// position mapped linearly from -1 .. 1 onto MinY .. MaxY; and the spectrum, a 1024-point FFT
// (rectangular window, pre-emphasis 0.91) whose 512 bins are mapped onto MinY .. MaxY on a
// decibel scale. MaxY is set after each block, so a block is scaled with the value set after
// the one before (the first with the start value). Qt-free; FFTW for the transform.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace kv::visual {

// "Audio Effects"/"VisID": 1 waveform, 3 spectrum, anything else none.
enum class VisualKind { None, Waveform, Spectrum };
VisualKind visualKindOf(int visId);

// Channels of an interleaved block mixed into one (their mean).
std::vector<float> mixChannels(std::span<const float> interleaved, int channels);

class Waveform {
 public:
  int numSamples = 128;
  int minY = 0;
  int maxY = 0;
  // Up to numSamples values, one per sample from the block's start.
  std::vector<int> analyse(std::span<const float> mono) const;
};

class Spectrum {
 public:
  static constexpr int kFftSize = 1024;
  static constexpr int kBins = kFftSize / 2;
  static constexpr float kPreEmphasis = 0.91f;
  // The decibels below full scale that map to MinY (quieter bins map below it).
  static constexpr float kFloorDb = -90.0f;

  Spectrum();
  ~Spectrum();
  Spectrum(const Spectrum&) = delete;
  Spectrum& operator=(const Spectrum&) = delete;

  int minY = 0;
  int maxY = 55;
  // kBins values, lowest frequency first; the block's first kFftSize samples (zeros beyond it).
  std::vector<int> analyse(std::span<const float> mono);

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
};

}  // namespace kv::visual
