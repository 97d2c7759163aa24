#pragma once
// Rules of a DVD start that need no pipeline: the messages a failed render shows, and the disc
// identifier as the player stores it.

#include "dvd/DvdGraph.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kv::playback {

// Caption of every render-failure box.
inline const QString kDvdErrorCaption = QStringLiteral("Error");

// The boxes a render result shows, in order; empty for success and for results without a
// message. Each entry is one box; lines within a box are separated by "\r".
QStringList dvdRenderFailureMessages(const kv::dvd::RenderResult& result);

// The navigator's identifier as a non-negative number: read as a signed 64-bit value and
// negated when negative (the most negative value becomes 2^63, which still fits unsigned).
std::uint64_t nonNegativeDiscId(std::uint64_t raw);

// Number of decimal digits of `value` (1 for 0).
int decimalDigitCount(std::uint64_t value);

}  // namespace kv::playback
