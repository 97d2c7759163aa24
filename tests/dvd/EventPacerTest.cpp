/*
 * Checks that EventPacer holds pushed events and hands them back in push order once the shown
 * running time reaches theirs, with nextDue telling the player when to wake again. A drop in
 * running time is treated as a jump: the held CurrentTime positions from before it are dropped,
 * but other reports are kept.
 */
#include "EventPacer.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::dvd {
namespace {

// Builds an event due at `ms` milliseconds, stored as nanoseconds of running time; for example, 40
// ms becomes 40'000'000.
DvdEvent at(EventType type, std::uint64_t ms, int seconds = 0) {
  DvdEvent e;
  e.type = type;
  e.runningTime = ms * 1000000;
  e.time.seconds = seconds;
  return e;
}

// Turns released events into one letter or number each, so that order and which events were
// dropped can be compared as one string.
std::string names(const std::vector<DvdEvent>& events) {
  std::string out;
  for (const DvdEvent& e : events) {
    switch (e.type) {
      case EventType::ChapterStart: out += "C"; break;
      case EventType::CurrentTime: out += std::to_string(e.time.seconds); break;
      case EventType::DomainChange: out += "D"; break;
      default: out += "?"; break;
    }
  }
  return out;
}

TEST(EventPacer, ReleasesEventsInOrderWhenTheirPositionIsShown) {
  EventPacer pacer;
  pacer.push(at(EventType::ChapterStart, 0));
  pacer.push(at(EventType::CurrentTime, 40, 0));
  pacer.push(at(EventType::CurrentTime, 1000, 1));
  pacer.push(at(EventType::CurrentTime, 2000, 2));
  pacer.push(at(EventType::DomainChange, 2500));
  EXPECT_EQ(names(pacer.release(39'000'000)), "C");
  EXPECT_EQ(pacer.nextDue(), 40'000'000u) << "the player wakes when the next one is due";
  EXPECT_EQ(names(pacer.release(1'500'000'000)), "01");
  EXPECT_EQ(pacer.nextDue(), 2'000'000'000u);
  EXPECT_EQ(names(pacer.release(1'600'000'000)), "");
  EXPECT_EQ(names(pacer.release(3'000'000'000)), "2D");
  EXPECT_TRUE(pacer.empty());
  EXPECT_EQ(pacer.nextDue(), 0u);
}

TEST(EventPacer, AJumpDropsHeldPositionsButKeepsTheReports) {
  EventPacer pacer;
  pacer.push(at(EventType::CurrentTime, 1000, 1));
  pacer.push(at(EventType::ChapterStart, 1500));
  pacer.push(at(EventType::CurrentTime, 2000, 2));
  // The jump: running time starts again at 0.
  pacer.push(at(EventType::ChapterStart, 0));
  pacer.push(at(EventType::CurrentTime, 40, 5));
  // At running time 0, both chapter starts are released, but the positions at 1 s and 2 s from
  // before the jump are not.
  EXPECT_EQ(names(pacer.release(0)), "CC");
  EXPECT_EQ(names(pacer.release(40'000'000)), "5");
}

}  // namespace
}  // namespace kv::dvd
