// kvdvdsrc: a DVD-Video source over libdvdnav. It plays the disc's program chains in order,
// with menus, stills and highlights, and outputs MPEG program stream packs for mpegpsdemux in a
// TIME segment per PTS discontinuity. Only the chosen audio and subpicture streams pass; dvdspu
// receives the CLUT, highlight, still-frame and subpicture-track events it expects. Navigator
// events are posted on the bus as element messages named "kv-dvd-event"; the "navigator"
// property hands out the kv::dvd::INavigator that controls the disc. A disc without a menu
// plays its first title and ends:
//
//   GST_PLUGIN_PATH=<build>/stage/lib/korvanedvd/KVCodecs gst-launch-1.0 -m kvdvdsrc
//       device=<build>/tests/dvd/media/discB ! mpegpsdemux name=d d.video_e0 ! queue
//       ! mpegvideoparse ! avdec_mpeg2video ! fakesink sync=false
//
// Not a GstPushSrc: GstBaseSrc owns the segment. It sends its own before the first buffer after
// a start or a flush, and gst_base_src_new_segment() only queues one to go out just before the
// next buffer, while this source opens a segment per PTS discontinuity in order among dvdspu's
// events and ends a refused region on a segment and EOS with no buffer between. Its seeks (a
// flush and a new segment for each) would be replaced anyway, since only a flushing rate change
// is taken, once per sequence number; and its blocksize, num-buffers, typefind and do-timestamp
// properties would join this element's.

#include "NavigatorCore.h"

#include <gst/gst.h>
#include <gst/video/navigation.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#ifndef PACKAGE
#define PACKAGE "korvanedvd"
#endif

GST_DEBUG_CATEGORY_STATIC(kv_dvd_src_debug);
#define GST_CAT_DEFAULT kv_dvd_src_debug

G_BEGIN_DECLS
#define KV_TYPE_DVD_SRC (kv_dvd_src_get_type())
G_DECLARE_FINAL_TYPE(KvDvdSrc, kv_dvd_src, KV, DVD_SRC, GstElement)
G_END_DECLS

namespace {

// The element's C++ state, constructed in init and destroyed in finalize.
struct Private {
  // The navigator: libdvdnav behind a mutex of its own, taken by the streaming thread for each
  // block and by commands from any thread. The element never holds `lock` while calling it.
  kv::dvd::NavigatorCore core;

  // protects: device, region, interrupted, pending, lastSeekSeqnum, lastSeekResult. Taken by
  // the application's threads (properties, jumps, seeks and navigation events arriving
  // upstream) and by the streaming thread (a still's wait on `wake`, taking queued commands);
  // held only for those fields, never while calling the navigator or pushing downstream.
  std::mutex lock;
  std::condition_variable wake;  // a still's wait ends on interruption or a queued command
  std::string device;
  int region = 0;
  bool interrupted = false;
  // Every sink passes the pipeline's seek upstream: one seek reaches the source once per
  // stream, all with the same sequence number, and is acted on once.
  guint32 lastSeekSeqnum = GST_SEQNUM_INVALID;
  bool lastSeekResult = false;
  // Commands from navigation events (pointer and keys in the video window), run by the
  // streaming thread so they never wait on it.
  std::vector<std::function<void()>> pending;

  // Streaming thread only; reset by activation before the task starts.
  bool streamStarted = false;
};

}  // namespace

struct _KvDvdSrc {
  GstElement parent;
  GstPad* srcpad;
  Private* priv;
};

G_DEFINE_TYPE(KvDvdSrc, kv_dvd_src, GST_TYPE_ELEMENT)

namespace {

enum { PROP_0, PROP_DEVICE, PROP_NAVIGATOR, PROP_REGION };

GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("video/mpeg, mpegversion = (int) 2, systemstream = (boolean) true"));

void interruptWait(KvDvdSrc* self, bool on) {
  std::lock_guard lock(self->priv->lock);
  self->priv->interrupted = on;
  self->priv->wake.notify_all();
}

void flushOutgoing(KvDvdSrc* self) {
  std::vector<GstEvent*> events;
  std::vector<GstStructure*> messages;
  self->priv->core.takeOutgoing(&events, &messages);
  for (GstStructure* s : messages)
    gst_element_post_message(GST_ELEMENT(self), gst_message_new_element(GST_OBJECT(self), s));
  for (GstEvent* e : events) gst_pad_push_event(self->srcpad, e);
}

void startStream(KvDvdSrc* self) {
  if (self->priv->streamStarted) return;
  self->priv->streamStarted = true;
  g_autofree gchar* id = gst_pad_create_stream_id(self->srcpad, GST_ELEMENT(self), nullptr);
  gst_pad_push_event(self->srcpad, gst_event_new_stream_start(id));
  g_autoptr(GstCaps) caps = gst_pad_get_pad_template_caps(self->srcpad);
  gst_pad_push_event(self->srcpad, gst_event_new_caps(caps));
}

void runPendingCommands(KvDvdSrc* self) {
  std::vector<std::function<void()>> commands;
  {
    std::lock_guard lock(self->priv->lock);
    commands.swap(self->priv->pending);
  }
  for (auto& command : commands) command();
}

// Ends the stream: EOS downstream and the task paused until a jump or a restart.
void endStream(KvDvdSrc* self) {
  gst_pad_push_event(self->srcpad, gst_event_new_eos());
  gst_pad_pause_task(self->srcpad);
}

void loop(gpointer data) {
  auto* self = KV_DVD_SRC(data);
  startStream(self);
  runPendingCommands(self);
  g_autoptr(GstBuffer) buffer = gst_buffer_new_allocate(nullptr, kv::dvd::kPackSize, nullptr);
  GstMapInfo map;
  gst_buffer_map(buffer, &map, GST_MAP_WRITE);
  const auto step = self->priv->core.next(map.data);
  gst_buffer_unmap(buffer, &map);
  flushOutgoing(self);

  using Kind = kv::dvd::NavigatorCore::StepKind;
  switch (step.kind) {
    case Kind::Data: {
      if (step.discont) GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DISCONT);
      const GstFlowReturn ret = gst_pad_push(self->srcpad, g_steal_pointer(&buffer));
      if (ret == GST_FLOW_OK) return;
      GST_DEBUG_OBJECT(self, "pausing after push: %s", gst_flow_get_name(ret));
      if (ret == GST_FLOW_FLUSHING || ret == GST_FLOW_EOS) {
        gst_pad_pause_task(self->srcpad);
        return;
      }
      if (ret == GST_FLOW_NOT_LINKED || ret < GST_FLOW_EOS) GST_ELEMENT_FLOW_ERROR(self, ret);
      endStream(self);
      return;
    }
    case Kind::Still: {
      // The picture stays on screen; look again for highlight changes, commands and the end
      // of a timed still every few frames.
      std::unique_lock lock(self->priv->lock);
      self->priv->wake.wait_for(lock, std::chrono::milliseconds(40), [&] {
        return self->priv->interrupted || !self->priv->pending.empty();
      });
      if (self->priv->interrupted) gst_pad_pause_task(self->srcpad);
      return;
    }
    case Kind::Stop:
      GST_DEBUG_OBJECT(self, "the disc's program ended");
      endStream(self);
      return;
    case Kind::Error:
      GST_ELEMENT_ERROR(self, RESOURCE, READ, ("Could not read the DVD."),
                        ("%s", self->priv->core.lastError().c_str()));
      endStream(self);
      return;
  }
}

gboolean isStreaming(KvDvdSrc* self) { return GST_PAD_MODE(self->srcpad) == GST_PAD_MODE_PUSH; }

// Around every jump: flush what is queued downstream and keep the streaming thread out of the
// navigator until the jump is done. The flush restarts the running time at 0.
void beginJump(KvDvdSrc* self) {
  GST_DEBUG_OBJECT(self, "jump: flushing");
  interruptWait(self, true);
  if (isStreaming(self)) gst_pad_push_event(self->srcpad, gst_event_new_flush_start());
  GST_PAD_STREAM_LOCK(self->srcpad);
}

void endJump(KvDvdSrc* self) {
  const gboolean streaming = isStreaming(self);
  if (streaming) gst_pad_push_event(self->srcpad, gst_event_new_flush_stop(TRUE));
  interruptWait(self, false);
  GST_PAD_STREAM_UNLOCK(self->srcpad);
  if (streaming) gst_pad_start_task(self->srcpad, loop, self, nullptr);
}

gboolean activateMode(GstPad* pad, GstObject* parent, GstPadMode mode, gboolean active) {
  auto* self = KV_DVD_SRC(parent);
  if (mode != GST_PAD_MODE_PUSH) return FALSE;
  if (active) {
    interruptWait(self, false);
    self->priv->streamStarted = false;
    return gst_pad_start_task(pad, loop, self, nullptr);
  }
  interruptWait(self, true);
  return gst_pad_stop_task(pad);
}

// Keys of the video window that work the menu buttons.
struct KeyCommand {
  const char* key;
  std::function<bool(kv::dvd::INavigator&)> run;
};
const KeyCommand kKeys[] = {
    {"Up",
     [](kv::dvd::INavigator& n) { return n.selectAdjacentButton(kv::dvd::ButtonDirection::Up); }},
    {"Down",
     [](kv::dvd::INavigator& n) { return n.selectAdjacentButton(kv::dvd::ButtonDirection::Down); }},
    {"Left",
     [](kv::dvd::INavigator& n) { return n.selectAdjacentButton(kv::dvd::ButtonDirection::Left); }},
    {"Right",
     [](kv::dvd::INavigator& n) {
       return n.selectAdjacentButton(kv::dvd::ButtonDirection::Right);
     }},
    {"Return", [](kv::dvd::INavigator& n) { return n.activateButton(); }},
    {"KP_Enter", [](kv::dvd::INavigator& n) { return n.activateButton(); }},
};

bool queueNavigation(KvDvdSrc* self, GstEvent* event) {
  kv::dvd::INavigator& nav = self->priv->core;
  std::function<void()> command;
  double x = 0, y = 0;
  int button = 0;
  const char* key = nullptr;
  switch (gst_navigation_event_get_type(event)) {
    case GST_NAVIGATION_EVENT_MOUSE_MOVE:
      if (gst_navigation_event_parse_mouse_move_event(event, &x, &y))
        command = [&nav, x, y] { nav.selectAtPosition(int(x), int(y)); };
      break;
    case GST_NAVIGATION_EVENT_MOUSE_BUTTON_RELEASE:
      if (gst_navigation_event_parse_mouse_button_event(event, &button, &x, &y) && button == 1)
        command = [&nav, x, y] { nav.activateAtPosition(int(x), int(y)); };
      break;
    case GST_NAVIGATION_EVENT_KEY_PRESS:
      if (gst_navigation_event_parse_key_event(event, &key) && key) {
        for (const KeyCommand& k : kKeys)
          if (std::strcmp(k.key, key) == 0) command = [&nav, run = k.run] { run(nav); };
      }
      break;
    default: break;
  }
  if (!command) return false;
  GST_LOG_OBJECT(self, "navigation command queued");
  std::lock_guard lock(self->priv->lock);
  self->priv->pending.push_back(std::move(command));
  self->priv->wake.notify_all();
  return true;
}

// Only the speed is taken from a seek: a flushing rate change in time, which plays on from the
// position it names. Positions are the navigator's business; other seeks are refused.
bool handleSeek(KvDvdSrc* self, GstEvent* event) {
  gdouble rate = 1.0;
  GstFormat format = GST_FORMAT_UNDEFINED;
  GstSeekFlags flags = GST_SEEK_FLAG_NONE;
  GstSeekType startType = GST_SEEK_TYPE_NONE, stopType = GST_SEEK_TYPE_NONE;
  gint64 start = -1, stop = -1;
  gst_event_parse_seek(event, &rate, &format, &flags, &startType, &start, &stopType, &stop);
  const guint32 seqnum = gst_event_get_seqnum(event);
  {
    std::lock_guard lock(self->priv->lock);
    if (seqnum == self->priv->lastSeekSeqnum) return self->priv->lastSeekResult;
  }
  const bool speedChange = format == GST_FORMAT_TIME && (flags & GST_SEEK_FLAG_FLUSH) != 0;
  const bool ok =
      speedChange && self->priv->core.setSpeed(rate, startType == GST_SEEK_TYPE_SET ? start : -1);
  GST_DEBUG_OBJECT(self, "seek %u at rate %g %s", seqnum, rate, ok ? "taken" : "refused");
  std::lock_guard lock(self->priv->lock);
  self->priv->lastSeekSeqnum = seqnum;
  self->priv->lastSeekResult = ok;
  return ok;
}

gboolean srcEvent(GstPad* pad, GstObject* parent, GstEvent* event) {
  auto* self = KV_DVD_SRC(parent);
  switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_SEEK: {
      const bool handled = handleSeek(self, event);
      gst_event_unref(event);
      return handled;
    }
    case GST_EVENT_NAVIGATION: {
      const bool handled = queueNavigation(self, event);
      gst_event_unref(event);
      return handled;
    }
    default: return gst_pad_event_default(pad, parent, event);
  }
}

GstStateChangeReturn changeState(GstElement* element, GstStateChange transition) {
  auto* self = KV_DVD_SRC(element);
  if (transition == GST_STATE_CHANGE_NULL_TO_READY) {
    std::string device;
    {
      std::lock_guard lock(self->priv->lock);
      device = self->priv->device;
    }
    if (device.empty()) {
      GST_ELEMENT_ERROR(self, RESOURCE, NOT_FOUND, ("No DVD volume is specified."), (nullptr));
      return GST_STATE_CHANGE_FAILURE;
    }
    std::string error;
    if (!self->priv->core.open(device, &error)) {
      GST_ELEMENT_ERROR(self, RESOURCE, OPEN_READ, ("The DVD volume cannot be opened."),
                        ("%s", error.c_str()));
      return GST_STATE_CHANGE_FAILURE;
    }
    GST_DEBUG_OBJECT(self, "opened %s", device.c_str());
  }
  const GstStateChangeReturn ret =
      GST_ELEMENT_CLASS(kv_dvd_src_parent_class)->change_state(element, transition);
  if (transition == GST_STATE_CHANGE_READY_TO_NULL) self->priv->core.close();
  return ret;
}

void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  auto* self = KV_DVD_SRC(object);
  switch (id) {
    case PROP_DEVICE: {
      const char* s = g_value_get_string(value);
      std::lock_guard lock(self->priv->lock);
      self->priv->device = s ? s : "";
      break;
    }
    case PROP_REGION: {
      const int region = static_cast<int>(g_value_get_uint(value));
      {
        std::lock_guard lock(self->priv->lock);
        self->priv->region = region;
      }
      self->priv->core.setRegion(region);
      break;
    }
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  auto* self = KV_DVD_SRC(object);
  switch (id) {
    case PROP_DEVICE: {
      std::lock_guard lock(self->priv->lock);
      g_value_set_string(value, self->priv->device.c_str());
      break;
    }
    case PROP_REGION: {
      std::lock_guard lock(self->priv->lock);
      g_value_set_uint(value, static_cast<guint>(self->priv->region));
      break;
    }
    case PROP_NAVIGATOR:
      g_value_set_pointer(value, static_cast<kv::dvd::INavigator*>(&self->priv->core));
      break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void finalize(GObject* object) {
  delete KV_DVD_SRC(object)->priv;
  G_OBJECT_CLASS(kv_dvd_src_parent_class)->finalize(object);
}

gboolean pluginInit(GstPlugin* plugin) {
  return gst_element_register(plugin, "kvdvdsrc", GST_RANK_NONE, KV_TYPE_DVD_SRC);
}

}  // namespace

static void kv_dvd_src_class_init(KvDvdSrcClass* klass) {
  GST_DEBUG_CATEGORY_INIT(kv_dvd_src_debug, "kvdvdsrc", 0, "Korvane DVD source");
  auto* gobject = G_OBJECT_CLASS(klass);
  auto* element = GST_ELEMENT_CLASS(klass);
  gobject->set_property = setProperty;
  gobject->get_property = getProperty;
  gobject->finalize = finalize;
  // No mutable flag on the device: it is opened on the change to READY, so it is set in NULL.
  // The region is checked when streaming starts and may still change in READY.
  g_object_class_install_property(
      gobject, PROP_DEVICE,
      g_param_spec_string("device", "Device",
                          "DVD device, mounted disc, VIDEO_TS folder or VIDEO_TS.IFO path; "
                          "opened on the change to READY",
                          "", GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property(
      gobject, PROP_NAVIGATOR,
      g_param_spec_pointer("navigator", "Navigator",
                           "kv::dvd::INavigator of this source, valid while the element lives",
                           GParamFlags(G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property(
      gobject, PROP_REGION,
      g_param_spec_uint(
          "region", "Region", "Player region 1-8; discs not for it are refused (0: no check)", 0, 8,
          0, GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_READY)));
  element->change_state = GST_DEBUG_FUNCPTR(changeState);
  gst_element_class_add_static_pad_template(element, &srcTemplate);
  gst_element_class_set_static_metadata(element, "Korvane DVD Source", "Source/File/DVD",
                                        "Plays DVD-Video volumes with menus through libdvdnav",
                                        "KorvaneDVD developers");
}

static void kv_dvd_src_init(KvDvdSrc* self) {
  self->priv = new Private;
  self->srcpad = gst_pad_new_from_static_template(&srcTemplate, "src");
  gst_pad_set_activatemode_function(self->srcpad, GST_DEBUG_FUNCPTR(activateMode));
  gst_pad_set_event_function(self->srcpad, GST_DEBUG_FUNCPTR(srcEvent));
  gst_pad_use_fixed_caps(self->srcpad);
  gst_element_add_pad(GST_ELEMENT(self), self->srcpad);
  self->priv->core.setJumpHooks({[self] { beginJump(self); }, [self] { endJump(self); }});
  GST_OBJECT_FLAG_SET(self, GST_ELEMENT_FLAG_SOURCE);
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, kvdvd, "KorvaneDVD DVD navigation source",
                  pluginInit, "0.1", "GPL", "KorvaneDVD", "https://korvanedvd.invalid/")
