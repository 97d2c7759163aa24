#pragma once
// Holds the navigator's events until the pipeline shows their position. The source posts events
// as it reads the disc, up to a queue's length ahead of the picture; a player that sets its time
// display, chapter marks and repeat checks from them releases each one when the pipeline's
// running time reaches the event's running time.

#include "DvdEvents.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace kv::dvd {

class EventPacer {
 public:
  void push(const DvdEvent& event);
  // Events due at running time `now`, in the order they were posted.
  std::vector<DvdEvent> release(std::uint64_t now);
  void clear();
  bool empty() const { return held_.empty(); }
  // Running time at which the next held event falls due (0 when none is held).
  std::uint64_t nextDue() const { return held_.empty() ? 0 : held_.front().runningTime; }

 private:
  std::deque<DvdEvent> held_;
  std::uint64_t lastRunningTime_ = 0;
};

}  // namespace kv::dvd
