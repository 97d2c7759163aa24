#include "DvdEvents.h"

#include <cstring>

namespace kv::dvd {
namespace {

struct TypeName {
  const char* name;
  EventType type;
};
constexpr TypeName kTypes[] = {
    {"title-change", EventType::TitleChange},
    {"chapter-start", EventType::ChapterStart},
    {"current-time", EventType::CurrentTime},
    {"domain-change", EventType::DomainChange},
    {"error", EventType::Error},
};

}  // namespace

std::optional<DvdEvent> parseDvdEvent(GstMessage* message) {
  if (!message || GST_MESSAGE_TYPE(message) != GST_MESSAGE_ELEMENT) return std::nullopt;
  const GstStructure* s = gst_message_get_structure(message);
  if (!s || !gst_structure_has_name(s, "kv-dvd-event")) return std::nullopt;
  const char* name = gst_structure_get_string(s, "type");
  if (!name) return std::nullopt;
  DvdEvent e;
  bool known = false;
  for (const TypeName& t : kTypes) {
    if (std::strcmp(t.name, name) == 0) {
      e.type = t.type;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  guint64 runningTime = 0;
  if (gst_structure_get_uint64(s, "running-time", &runningTime)) e.runningTime = runningTime;
  int domain = 0, error = 0;
  bool ok = true;
  switch (e.type) {
    case EventType::TitleChange: ok = gst_structure_get_int(s, "title", &e.title); break;
    case EventType::ChapterStart:
      ok = gst_structure_get_int(s, "title", &e.title) &&
           gst_structure_get_int(s, "chapter", &e.chapter);
      break;
    case EventType::CurrentTime:
      ok = gst_structure_get_int(s, "hours", &e.time.hours) &&
           gst_structure_get_int(s, "minutes", &e.time.minutes) &&
           gst_structure_get_int(s, "seconds", &e.time.seconds) &&
           gst_structure_get_int(s, "frames", &e.time.frames);
      break;
    case EventType::DomainChange:
      ok = gst_structure_get_int(s, "domain", &domain);
      e.domain = static_cast<Domain>(domain);
      break;
    case EventType::Error:
      ok = gst_structure_get_int(s, "error", &error);
      e.error = static_cast<DvdError>(error);
      break;
  }
  if (!ok) return std::nullopt;
  return e;
}

}  // namespace kv::dvd
