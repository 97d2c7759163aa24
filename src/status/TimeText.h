#pragma once
// The texts of the time displays.

#include <QString>

#include <cstdint>

namespace kv::status {

// Seconds as "hh:mm:ss" of a time of day: the count wraps after 24 hours, so 25 hours read
// "01:00:00". Negative counts read as the start.
QString hmsText(std::int64_t seconds);

// A number with at least two digits ("07", "12", "123").
QString twoDigits(std::int64_t value);

// The position slider (0..200) for a position within a duration; 0 without both.
int sliderValue(std::int64_t position, std::int64_t duration);

}  // namespace kv::status
