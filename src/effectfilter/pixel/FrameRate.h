#pragma once
// Running frame-rate estimate from sample start times (100 ns units): each new interval gives
// an instant rate that is averaged with the previous estimate.

#include <cstdint>

namespace kv::efl {

class FrameRateEstimator {
 public:
  void update(std::int64_t startTime);
  void reset() {
    rate_ = 0.0;
    last_ = -1;
  }
  double rate() const { return rate_; }

 private:
  double rate_ = 0.0;
  std::int64_t last_ = -1;  // -1: no previous sample
};

}  // namespace kv::efl
