#include "EventPacer.h"

#include <algorithm>

namespace kv::dvd {

void EventPacer::push(const DvdEvent& event) {
  if (event.runningTime < lastRunningTime_) {
    // A jump flushed the pipeline and its running time started again: positions still held
    // will never be shown, while title, chapter, domain and error reports stay due (at once,
    // ahead of the new position's events).
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [](const DvdEvent& e) { return e.type == EventType::CurrentTime; }),
                held_.end());
    for (DvdEvent& e : held_) e.runningTime = 0;
  }
  lastRunningTime_ = event.runningTime;
  held_.push_back(event);
}

std::vector<DvdEvent> EventPacer::release(std::uint64_t now) {
  std::vector<DvdEvent> due;
  while (!held_.empty() && held_.front().runningTime <= now) {
    due.push_back(held_.front());
    held_.pop_front();
  }
  return due;
}

void EventPacer::clear() {
  held_.clear();
  lastRunningTime_ = 0;
}

}  // namespace kv::dvd
