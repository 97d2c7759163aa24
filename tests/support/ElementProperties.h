#pragma once
// What gst-inspect, gst-launch and a controller go by: each property's type, flags and blurb.

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv::test {

struct PropertyShape {
  std::string name;
  GType type;
  int flags;
  std::string blurb;  // empty: any sentence-long blurb that is more than the nick
};

inline void expectPropertyShapes(const char* factory, const std::vector<PropertyShape>& shapes) {
  GstElement* element = gst_element_factory_make(factory, nullptr);
  ASSERT_NE(element, nullptr) << factory;
  for (const PropertyShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    GParamSpec* pspec =
        g_object_class_find_property(G_OBJECT_GET_CLASS(element), shape.name.c_str());
    if (pspec == nullptr) {
      ADD_FAILURE() << "no property " << shape.name;
      continue;
    }
    EXPECT_EQ(G_PARAM_SPEC_VALUE_TYPE(pspec), shape.type);
    EXPECT_EQ(int(pspec->flags), shape.flags);
    const std::string blurb = g_param_spec_get_blurb(pspec);
    if (shape.blurb.empty()) {
      EXPECT_GT(blurb.size(), 20u) << blurb;
      EXPECT_STRNE(blurb.c_str(), g_param_spec_get_nick(pspec));
    } else {
      EXPECT_EQ(blurb, shape.blurb);
    }
  }
  gst_object_unref(element);
}

}  // namespace kv::test
