// When a running graph counts as standing still.
#include "playback/ProgressWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kv::playback {
namespace {

struct Sample {
  bool playing;
  std::optional<std::int64_t> position;
  int frames;
};

// The samples at which the watch reports (0-based), for a limit of 3 samples.
std::vector<int> reportsOf(const std::vector<Sample>& samples) {
  ProgressWatch watch(3);
  std::vector<int> at;
  for (int i = 0; i < int(samples.size()); ++i)
    if (watch.sample(samples[i].playing, samples[i].position, samples[i].frames)) at.push_back(i);
  return at;
}

TEST(ProgressWatch, ReportsOnceWhenNothingMovesForTheLimit) {
  const std::optional<std::int64_t> none;
  const struct {
    const char* what;
    std::vector<Sample> samples;
    std::vector<int> expected;
  } cases[] = {
      {"a clip that plays", {{true, 0, 0}, {true, 1, 25}, {true, 2, 50}, {true, 3, 75}}, {}},
      {"no position, no frame ever",
       {{true, none, 0}, {true, none, 0}, {true, none, 0}, {true, none, 0}, {true, none, 0}},
       {3}},
      {"audio only: the position moves",
       {{true, 0, 0}, {true, 5, 0}, {true, 9, 0}, {true, 12, 0}},
       {}},
      {"a picture held: frames arrive at one position",
       {{true, 0, 1}, {true, 0, 2}, {true, 0, 3}, {true, 0, 4}},
       {}},
      {"streams stop midway",
       {{true, 1, 1}, {true, 2, 2}, {true, 2, 2}, {true, 2, 2}, {true, 2, 2}, {true, 2, 2}},
       {4}},
      {"paused by the user: no fault, and the pause does not count",
       {{true, 2, 2},
        {true, 2, 2},
        {false, 2, 2},
        {false, 2, 2},
        {false, 2, 2},
        {true, 2, 2},
        {true, 2, 2},
        {true, 2, 2}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reportsOf(c.samples), c.expected);
  }
}

TEST(ProgressWatch, RestartForgetsTheStandstill) {
  ProgressWatch watch(2);
  EXPECT_FALSE(watch.sample(true, 5, 0));
  EXPECT_FALSE(watch.sample(true, 5, 0));
  watch.restart();  // a seek to where the graph already stood
  EXPECT_FALSE(watch.sample(true, 5, 0));
  EXPECT_FALSE(watch.sample(true, 5, 0));
  EXPECT_TRUE(watch.sample(true, 5, 0));
}

TEST(ProgressWatch, AnEndFarBeforeTheLengthIsEarly) {
  constexpr std::int64_t s = 1'000'000'000;
  const struct {
    std::int64_t position, duration;
    bool early;
  } cases[] = {
      {4 * s, 4 * s, false},          // where it should end
      {4 * s - s / 2, 4 * s, false},  // the last frames' timing, an estimated length
      {s + s / 2, 4 * s, true},       // a damaged stretch ended it
      {97 * s, 100 * s, false},       // 3 s of 100: within a tenth
      {50 * s, 100 * s, true},        // half of it
      {595 * s, 600 * s, false},      // 5 s of 10 minutes: the length was an estimate
      {0, 0, false},                  // no length known
      {-1, 10 * s, false},            // no position known
      {12 * s, 10 * s, false},        // past the announced length
  };
  for (const auto& c : cases)
    EXPECT_EQ(endsEarly(c.position, c.duration), c.early) << c.position << " of " << c.duration;
}

}  // namespace
}  // namespace kv::playback
