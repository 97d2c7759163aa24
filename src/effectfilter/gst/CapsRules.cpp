#include "gst/CapsRules.h"

#include <cstring>

namespace kv::efl {

using namespace kvefl;

namespace {

bool isRawYuy2(const GstCaps* caps) {
  if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return false;
  for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
    const GstStructure* s = gst_caps_get_structure(caps, i);
    const GstCapsFeatures* f = gst_caps_get_features(caps, i);
    if (!gst_structure_has_name(s, "video/x-raw")) return false;
    if (f && !gst_caps_features_is_any(f) &&
        !gst_caps_features_is_equal(f, GST_CAPS_FEATURES_MEMORY_SYSTEM_MEMORY))
      return false;
    const char* format = gst_structure_get_string(s, "format");
    if (!format || std::strcmp(format, "YUY2") != 0) return false;
  }
  return true;
}

}  // namespace

HRESULT checkInputCaps(const GstCaps* caps) {
  if (!caps) return E_POINTER;
  return isRawYuy2(caps) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT checkTransformCaps(const GstCaps* in, const GstCaps* out) {
  if (!in || !out) return E_POINTER;
  const HRESULT hr = checkInputCaps(in);
  if (Failed(hr)) return hr;
  return isRawYuy2(out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT offerOutputCaps(const GstCaps* input, int position, GstCaps** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!input) return E_FAIL;
  if (position < 0) return E_INVALIDARG;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  if (!isRawYuy2(input)) return E_UNEXPECTED;
  *out = gst_caps_copy(input);
  return S_OK;
}

PictureHeader headerFromInfo(const GstVideoInfo& info) {
  PictureHeader h;
  h.width = GST_VIDEO_INFO_WIDTH(&info);
  h.height = GST_VIDEO_INFO_HEIGHT(&info);
  h.bitCount = 16;
  h.sizeImage = static_cast<std::uint32_t>(GST_VIDEO_INFO_SIZE(&info));
  return h;
}

}  // namespace kv::efl
