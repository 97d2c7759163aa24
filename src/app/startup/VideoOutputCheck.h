#pragma once
// Can the player show pictures? It refuses to start otherwise. Usable means: a Qt screen exists
// and every GStreamer element the video path builds (videoPathElements()) can be made.

#include "platform/Result.h"

#include <QString>

#include <span>

namespace kv::app {

// Factories the player's video path makes itself: decoding and rendering chains of the filter
// graph and the frame sink the video window paints from.
std::span<const char* const> videoPathElements();

// Succeeds when usable; otherwise fails with a short reason naming what is missing. Needs a
// QGuiApplication for the screen; initialises GStreamer when needed.
Result<> videoOutputUsable();

}  // namespace kv::app
