/*
 * Sends the chain's parameters to a kvdsp element as GObject properties. paramDef supplies each
 * property's name, value type and element count. A single value is written through a GValue of its
 * own type, while an array is read in full, changed at one position and written back. The target
 * holds a reference on the element for its whole life.
 */
#include "audio/model/ElementTarget.h"

#include <gst/gst.h>

#include <string>

namespace kv::audio {

namespace {

GType valueType(const ParamDef& def) {
  switch (def.type) {
    case ParamType::Bool: return G_TYPE_BOOLEAN;
    case ParamType::Int: return G_TYPE_INT;
    case ParamType::Double: return G_TYPE_DOUBLE;
  }
  // Reached only for a type value outside the three cases, and the caller would then use an
  // invalid GValue type.
  return G_TYPE_INVALID;
}

void store(GValue* v, const ParamDef& def, double x) {
  switch (def.type) {
    // Any nonzero value counts as true.
    case ParamType::Bool: g_value_set_boolean(v, x != 0); break;
    // The cast truncates toward zero. For example, 2.7 becomes 2 and −2.7 becomes −2.
    case ParamType::Int: g_value_set_int(v, int(x)); break;
    case ParamType::Double: g_value_set_double(v, x); break;
  }
}

double load(const GValue* v) {
  if (G_VALUE_HOLDS_BOOLEAN(v)) return g_value_get_boolean(v) ? 1 : 0;
  if (G_VALUE_HOLDS_INT(v)) return g_value_get_int(v);
  if (G_VALUE_HOLDS_DOUBLE(v)) return g_value_get_double(v);
  // A value of any other type reads as 0.
  return 0.0;
}

}  // namespace

ElementTarget::ElementTarget(GstElement* element)
    : element_(GST_ELEMENT(gst_object_ref(element))) {}
ElementTarget::~ElementTarget() { gst_object_unref(element_); }

void ElementTarget::set(ParamId id, double value, int index) {
  const ParamDef& def = paramDef(id);
  // An index outside the parameter's count is ignored with nothing sent.
  if (index < 0 || index >= def.count) return;
  const std::string name(def.name);
  GValue v = G_VALUE_INIT;
  if (def.count == 1) {
    g_value_init(&v, valueType(def));
    store(&v, def, value);
  } else {
    // Arrays go whole: read, change one element, write back.
    g_value_init(&v, GST_TYPE_ARRAY);
    g_object_get_property(G_OBJECT(element_), name.c_str(), &v);
    // An element whose array is shorter than the table's count leaves that position unwritten.
    if (index >= int(gst_value_array_get_size(&v))) {
      g_value_unset(&v);
      return;
    }
    // This changes the element inside the local copy of the array, which the write below then
    // sends back whole.
    store(const_cast<GValue*>(gst_value_array_get_value(&v, guint(index))), def, value);
  }
  g_object_set_property(G_OBJECT(element_), name.c_str(), &v);
  g_value_unset(&v);
}

double ElementTarget::get(ParamId id, int index) const {
  const ParamDef& def = paramDef(id);
  if (index < 0 || index >= def.count) return 0.0;
  const std::string name(def.name);
  GValue v = G_VALUE_INIT;
  g_value_init(&v, def.count == 1 ? valueType(def) : GST_TYPE_ARRAY);
  g_object_get_property(G_OBJECT(element_), name.c_str(), &v);
  double result = 0.0;
  // An out-of-range index, or an array shorter than expected, returns 0.
  if (def.count == 1)
    result = load(&v);
  else if (index < int(gst_value_array_get_size(&v)))
    result = load(gst_value_array_get_value(&v, guint(index)));
  g_value_unset(&v);
  return result;
}

}  // namespace kv::audio
