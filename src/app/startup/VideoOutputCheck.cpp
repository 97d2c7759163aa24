#include "app/startup/VideoOutputCheck.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <gst/gst.h>

namespace kv::app {

namespace {

constexpr const char* kVideoPathElements[] = {
    "appsink",       // the frame sink the video window paints from
    "videoconvert",  // colour conversion in front of the effect filter and the sink
    "decodebin",     // decoding chain of the file recipes
    "uridecodebin",  // rendering a file the recipes leave to GStreamer
    "filesrc",       // the source of the file recipes
    "multifilesrc",  // still pictures
};

}  // namespace

std::span<const char* const> videoPathElements() { return kVideoPathElements; }

Result<> videoOutputUsable() {
  QStringList problems;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    problems << QStringLiteral("no graphical application");
  else if (!QGuiApplication::primaryScreen())
    problems << QStringLiteral("no screen");

  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  QStringList missing;
  for (const char* name : kVideoPathElements) {
    g_autoptr(GstElementFactory) factory = gst_element_factory_find(name);
    g_autoptr(GstElement) element =
        factory ? gst_element_factory_create(factory, nullptr) : nullptr;
    if (element)
      gst_object_ref_sink(element);  // ours, so the scope's unref ends it
    else
      missing << QString::fromLatin1(name);
  }
  if (!missing.isEmpty())
    problems << QStringLiteral("GStreamer elements missing: ") + missing.join(QStringLiteral(", "));

  if (!problems.isEmpty()) return failure(problems.join(QStringLiteral("; ")));
  return success();
}

}  // namespace kv::app
