#pragma once
// Registers "kvcolourbalance" with the effect filter's plugin.

#include <gst/gst.h>

gboolean kvRegisterColourBalance(GstPlugin* plugin);
