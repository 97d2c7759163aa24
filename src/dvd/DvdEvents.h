#pragma once
// The navigator's events as the DVD source posts them on the bus (element messages named
// "kv-dvd-event"), parsed for the player's event handlers.

#include "DvdTypes.h"

#include <gst/gst.h>

#include <optional>

namespace kv::dvd {

enum class EventType { TitleChange, ChapterStart, CurrentTime, DomainChange, Error };

struct DvdEvent {
  EventType type = EventType::Error;
  int title = 0;
  int chapter = 0;
  TimeCode time;
  Domain domain = Domain::None;
  DvdError error = DvdError::Unexpected;
  // Pipeline running time (ns) at which the event's position is shown; events are posted as
  // the disc is read, up to a queue's length earlier.
  std::uint64_t runningTime = 0;
};

// nullopt for any other message, or one whose fields are missing.
std::optional<DvdEvent> parseDvdEvent(GstMessage* message);

}  // namespace kv::dvd
