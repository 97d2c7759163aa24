#pragma once
// Media negotiation of the effect filter expressed on GStreamer caps, and the picture headers
// the filter keeps, taken from negotiated caps. Used by the element; no element state.

#include <gst/gst.h>
#include <gst/video/video.h>

#include "core/EffectFilter.h"
#include "kvefl/EffectInterfaces.h"

namespace kv::efl {

// S_OK only for raw video in YUY2 (system memory); E_POINTER for null caps,
// VFW_E_TYPE_NOT_ACCEPTED for anything else. Picture size and rate are not examined.
kvefl::HRESULT checkInputCaps(const GstCaps* caps);
// The input must pass checkInputCaps (its result is returned if not); the output must be
// raw video in YUY2.
kvefl::HRESULT checkTransformCaps(const GstCaps* in, const GstCaps* out);
// The output type offered at `position` for the connected input caps `input` (null: the input
// is not connected): position 0 offers the input type itself.
kvefl::HRESULT offerOutputCaps(const GstCaps* input, int position, GstCaps** out);

// Header of a negotiated YUY2 picture: width, height, 16 bits, image size.
PictureHeader headerFromInfo(const GstVideoInfo& info);

}  // namespace kv::efl
