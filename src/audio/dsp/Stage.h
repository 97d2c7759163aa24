#pragma once
// One stage of the audio chain. The chain hands every stage the same interleaved float block
// (-1..1 full scale) in chain order; a stage works on it in place.

#include "audio/dsp/Params.h"

#include <cstddef>

namespace kv::audio {

struct StreamShape {
  int rate = 48000;
  int channels = 2;
};

class Stage {
 public:
  virtual ~Stage() = default;
  // A new stream shape: allocate here (never while processing) and drop all history.
  virtual void configure(const StreamShape& shape) = 0;
  // A flush: forget the history (delay lines, filter states, buffered samples).
  virtual void reset() = 0;
  // Take the parameters of the coming buffer. Called only when some value changed.
  virtual void update(const ParamSnapshot& params) = 0;
  // False when the stage would leave the block unchanged; the chain then skips it.
  virtual bool active() const = 0;
  // Processes `frames` frames in place. Only a stage that changes the length uses
  // `capacityFrames` and returns a different count.
  virtual std::size_t process(float* block, std::size_t frames, std::size_t capacityFrames) = 0;
  // How many frames the stage's output lags its input while active (block-based stages).
  virtual std::size_t latencyFrames() const { return 0; }
};

}  // namespace kv::audio
