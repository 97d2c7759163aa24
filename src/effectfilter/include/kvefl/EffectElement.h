#pragma once
// Reaching the effect filter's interfaces from a "kveffectfilter" GstElement without linking
// the plugin. Header-only; needs GStreamer's headers (the player has them anyway).
//
// The element answers two action signals:
//   "query-interface" (gpointer iid, gpointer out_object) -> gint HRESULT
//       COM QueryInterface on the filter object; *out_object receives a referenced pointer.
//   "find-pin" (gchararray name, gpointer out_pad) -> gint HRESULT
//       "In" gives the sink pad, "Out" the source pad (a GstPad reference the caller unrefs);
//       any other name gives VFW_E_NOT_FOUND and a null pad.

#include <gst/gst.h>

#include "kvefl/EffectInterfaces.h"

namespace kvefl {

inline HRESULT QueryElementInterface(GstElement* element, const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!element) return E_POINTER;
  gint hr = E_NOINTERFACE;
  g_signal_emit_by_name(element, "query-interface", static_cast<gconstpointer>(&iid), object, &hr);
  return hr;
}

inline HRESULT FindPin(GstElement* element, const char* name, GstPad** pad) {
  if (!pad) return E_POINTER;
  *pad = nullptr;
  if (!element || !name) return E_POINTER;
  gint hr = VFW_E_NOT_FOUND;
  g_signal_emit_by_name(element, "find-pin", name, pad, &hr);
  return hr;
}

// Small owning pointer for the interfaces above.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void** out() {
    reset();
    return reinterpret_cast<void**>(&p_);
  }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace kvefl
