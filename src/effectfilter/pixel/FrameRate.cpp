#include "pixel/FrameRate.h"

namespace kv::efl {

void FrameRateEstimator::update(std::int64_t t) {
  if (last_ == -1) {
    last_ = t;
    return;
  }
  const std::int64_t delta = t - last_;
  last_ = t;
  // A zero interval gives +infinity, a backwards one a negative rate; both wash out over the
  // next samples (an estimate above 10000 restarts the average).
  const double inst = 10000000.0 / static_cast<double>(delta);
  if (rate_ > 10000.0) rate_ = 0.0;
  rate_ = rate_ == 0.0 ? inst : (inst + rate_) * 0.5;
}

}  // namespace kv::efl
