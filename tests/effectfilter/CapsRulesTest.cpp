// Media negotiation rules on caps.
#include <gtest/gtest.h>

#include <gst/gst.h>

#include "gst/CapsRules.h"

namespace kv::efl {
namespace {

using namespace kvefl;

// A fully specified YUY2 type, used as both the input and the output in several cases.
constexpr const char* kYuy2 = "video/x-raw,format=YUY2,width=720,height=480,framerate=25/1";

struct CapsHolder {
  // A null string gives null caps, so the null-pointer cases run through the same loop; the
  // destructor unrefs only caps that were parsed.
  explicit CapsHolder(const char* s) : caps(s ? gst_caps_from_string(s) : nullptr) {}
  ~CapsHolder() {
    if (caps) gst_caps_unref(caps);
  }
  GstCaps* caps;
};

TEST(CapsRules, InputAndTransformChecks) {
  // gst_caps_from_string needs GStreamer initialised first.
  gst_init(nullptr, nullptr);
  struct Case {
    const char* in;
    const char* out;
    HRESULT input, transform;
  };
  // Each row gives the expected results of checkInputCaps and checkTransformCaps for one input and
  // output pair. An audio type, a memory feature or a format list is refused on both checks. An
  // output in a different format is refused by the transform check only. A null output leaves the
  // input check at S_OK.
  const Case cases[] = {
      {kYuy2, kYuy2, S_OK, S_OK},
      {"video/x-raw,format=YUY2", "video/x-raw,format=YUY2,width=64", S_OK,
       S_OK},  // size not examined
      {"video/x-raw,format=BGRx,width=720,height=480", kYuy2, VFW_E_TYPE_NOT_ACCEPTED,
       VFW_E_TYPE_NOT_ACCEPTED},
      {kYuy2, "video/x-raw,format=I420,width=720,height=480", S_OK, VFW_E_TYPE_NOT_ACCEPTED},
      {"audio/x-raw,format=S16LE", kYuy2, VFW_E_TYPE_NOT_ACCEPTED, VFW_E_TYPE_NOT_ACCEPTED},
      {"video/x-raw(memory:DMABuf),format=YUY2", kYuy2, VFW_E_TYPE_NOT_ACCEPTED,
       VFW_E_TYPE_NOT_ACCEPTED},
      {"video/x-raw,format={YUY2,UYVY}", kYuy2, VFW_E_TYPE_NOT_ACCEPTED, VFW_E_TYPE_NOT_ACCEPTED},
      {nullptr, kYuy2, E_POINTER, E_POINTER},
      {kYuy2, nullptr, S_OK, E_POINTER},
  };
  for (const Case& c : cases) {
    // The holders live for one iteration, so each pair of caps is unreferenced before the next
    // case starts.
    CapsHolder in(c.in), out(c.out);
    EXPECT_EQ(checkInputCaps(in.caps), c.input) << (c.in ? c.in : "null");
    EXPECT_EQ(checkTransformCaps(in.caps, out.caps), c.transform)
        << (c.in ? c.in : "null") << " -> " << (c.out ? c.out : "null");
  }
}

// Position 0 offers caps equal to the input, position 1 is past the end, a negative position is
// invalid, and a null input gives E_FAIL.
TEST(CapsRules, OfferedOutputTypes) {
  gst_init(nullptr, nullptr);
  CapsHolder input(kYuy2);
  struct Case {
    GstCaps* input;
    int position;
    HRESULT hr;
  };
  for (const Case& c : {Case{input.caps, 0, S_OK}, Case{input.caps, 1, VFW_S_NO_MORE_ITEMS},
                        Case{input.caps, -1, E_INVALIDARG}, Case{nullptr, 0, E_FAIL}}) {
    // A non-null marker, so the test shows that every failing call writes nullptr.
    GstCaps* out = reinterpret_cast<GstCaps*>(0x1);
    EXPECT_EQ(offerOutputCaps(c.input, c.position, &out), c.hr) << c.position;
    if (c.hr == S_OK) {
      ASSERT_NE(out, nullptr);
      EXPECT_TRUE(gst_caps_is_equal(out, input.caps));
      // The offered caps belong to the caller.
      gst_caps_unref(out);
    } else {
      EXPECT_EQ(out, nullptr);
    }
  }
  // A null out pointer gives E_POINTER.
  EXPECT_EQ(offerOutputCaps(input.caps, 0, nullptr), E_POINTER);
}

}  // namespace
}  // namespace kv::efl
