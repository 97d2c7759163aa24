#pragma once
// Can the player show pictures? It refuses to start otherwise. Usable means: a Qt screen exists
// and every GStreamer element the video path builds (videoPathElements()) can be made.

#include <QString>

#include <span>

namespace kv::app {

// Factories the player's video path makes itself: decoding and rendering chains of the filter
// graph and the frame sink the video window paints from.
std::span<const char* const> videoPathElements();

// True when usable; otherwise false and, when `why` is given, a short reason naming what is
// missing. Needs a QGuiApplication for the screen; initialises GStreamer when needed.
bool videoOutputUsable(QString* why = nullptr);

}  // namespace kv::app
