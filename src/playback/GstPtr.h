#pragma once
// GstPtr<T>: one reference to a GStreamer object (element, pad, bus) held by a member or a
// container, dropped when the holder goes. Move-only. Locals use g_autoptr instead.

#include <gst/gst.h>

#include <memory>

namespace kv::playback {

struct GstObjectUnref {
  void operator()(gpointer object) const { gst_object_unref(object); }
};

template <typename T>
using GstPtr = std::unique_ptr<T, GstObjectUnref>;

// Takes over what a factory made, sinking its floating reference; null stays null.
template <typename T>
GstPtr<T> adoptFloating(T* object) {
  if (object) gst_object_ref_sink(object);
  return GstPtr<T>(object);
}

// A reference of our own to an object someone else holds.
template <typename T>
GstPtr<T> addRef(T* object) {
  return GstPtr<T>(object ? static_cast<T*>(gst_object_ref(object)) : nullptr);
}

}  // namespace kv::playback
