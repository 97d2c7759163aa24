// DVD mode of the graph: the DVD graph builder renders into the pipeline, the player's DSP and
// effect filters are spliced in front of the renderers it used, and the navigator's events are
// paced to the picture. Also the CD reader's load.
#include "playback/FilterGraph.h"

#include "platform/LocalBytes.h"
#include "platform/LocalFiles.h"
#include "playback/GstLinks.h"
#include "playback/NamedFilters.h"
#include "playback/VideoWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace kv::playback {

// ---------------------------------------------------------------------------------------------
// Navigator commands of the transport

void DvdNavigatorBridge::playForwards(double rate) {
  if (nav_) nav_->playForwards(rate);
}

void DvdNavigatorBridge::playBackwards(double rate) {
  if (nav_) nav_->playBackwards(rate);
}

// The navigator flushes the pipeline around every jump, so both flags play the same way.
void DvdNavigatorBridge::playAtTime(const DvdTimeCode& time, DvdCommandFlag) {
  if (nav_)
    nav_->playAtTime(kv::dvd::TimeCode{time.hours, time.minutes, time.seconds, time.frames});
}

void DvdNavigatorBridge::playChapter(int chapter, DvdCommandFlag) {
  if (nav_) nav_->playChapter(chapter);
}

// ---------------------------------------------------------------------------------------------
// Rendering

kv::dvd::RenderResult FilterGraph::renderDvd(const QString& path, unsigned flags) {
  // The builder's audio renderer is ours, so that the DSP filter can be spliced in front of it.
  attach(kAudioRenderer);
  activate();
  Member* window = member(kVideoWindow);
  Member* audio = member(kAudioRenderer);
  auto headOf = [](Member* m) { return m && !m->inPipeline ? m->chain.front().get() : nullptr; };
  GstElement* videoHead = headOf(window);
  GstElement* audioHead = headOf(audio);
  kv::dvd::DvdGraphBuilder builder;
  const kv::dvd::RenderResult result = builder.renderVolume(
      bin(), path.isEmpty() ? std::string() : platform::toLocalBytes(path).toStdString(), flags,
      videoHead, audioHead);
  if (!result) return result;
  if (dvdRegion_ >= 1 && dvdRegion_ <= 8)
    g_object_set(builder.source(), "region", guint(dvdRegion_), nullptr);
  // The builder linked each head; the rest of the member's chain follows it.
  if (videoHead) completeRendererChain(window);
  if (audioHead) completeRendererChain(audio);
  dvdBridge_.setNavigator(builder.navigator());
  return result;
}

void FilterGraph::completeRendererChain(Member* m) {
  std::lock_guard<std::mutex> guard(lock_);
  for (std::size_t i = 1; i < m->chain.size(); ++i) {
    gst_bin_add(bin(), m->chain[i].get());
    gst_element_link(m->chain[i - 1].get(), m->chain[i].get());
  }
  for (const auto& e : m->chain) gst_element_sync_state_with_parent(e.get());
  m->inPipeline = true;
}

void FilterGraph::spliceDsp() {
  attach(kDspFilter);
  activate();
  if (Member* renderer = member(kAudioRenderer); renderer && renderer->inPipeline)
    spliceInFront(*renderer, kDspFilter);
}

void FilterGraph::spliceEffectFilter() {
  attach(kEffectFilter);
  activate();
  if (Member* window = member(kVideoWindow); window && window->inPipeline)
    spliceInFront(*window, kEffectFilter);
}

// Puts member `inserted` between `downstream`'s first pad and the pad feeding it. When the new
// links cannot be made the old one is restored, so a failed splice costs the filter, not the
// stream.
bool FilterGraph::spliceInFront(Member& downstream, std::string_view insertedName) {
  Member* inserted = member(insertedName);
  if (!inserted || inserted->inPipeline) return false;
  g_autoptr(GstPad) first = gst_element_get_static_pad(downstream.chain.front().get(), "sink");
  if (!first) return false;
  g_autoptr(GstPad) upstream = gst_pad_get_peer(first);
  if (!upstream) return false;
  gst_pad_unlink(upstream, first);
  {
    std::lock_guard<std::mutex> guard(lock_);
    addToPipeline(*inserted);
  }
  g_autoptr(GstPad) in = gst_element_get_static_pad(inserted->chain.front().get(), "sink");
  g_autoptr(GstPad) out = gst_element_get_static_pad(inserted->chain.back().get(), "src");
  const bool ok = in && out && connectPads(upstream, in) == ConnectResult::Connected &&
                  connectPads(out, first) == ConnectResult::Connected;
  if (!ok) {
    if (in && gst_pad_is_linked(in)) {
      g_autoptr(GstPad) peer = gst_pad_get_peer(in);
      if (peer) gst_pad_unlink(peer, in);
    }
    if (out && gst_pad_is_linked(out)) gst_pad_unlink(out, first);
    {
      std::lock_guard<std::mutex> guard(lock_);
      for (const auto& e : inserted->chain) {
        gst_element_set_state(e.get(), GST_STATE_NULL);
        gst_bin_remove(bin(), e.get());
      }
      inserted->inPipeline = false;
    }
    gst_pad_link(upstream, first);
  }
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Navigator events

void FilterGraph::takeDvdEvent(const kv::dvd::DvdEvent& event) {
  dvdPacer_.push(event);
  // Sinks that do not follow the clock show each picture as soon as it is decoded: there is no
  // later moment to wait for.
  releaseDvdEvents(!sinksSynchronised());
}

void FilterGraph::releaseDvdEvents(bool all) {
  std::uint64_t now = UINT64_MAX;
  if (!all) {
    // Paused, the running time stands where the pause began.
    const GstClockTime t = GST_STATE(pipeline_.get()) == GST_STATE_PLAYING
                               ? gst_element_get_current_running_time(pipeline_.get())
                               : gst_element_get_start_time(pipeline_.get());
    now = GST_CLOCK_TIME_IS_VALID(t) ? t : 0;
  }
  for (const kv::dvd::DvdEvent& event : dvdPacer_.release(now)) {
    const unsigned generation = generation_.load();
    emit dvdEvent(event);
    // A handler may have cleared the graph: what was held belonged to it.
    if (generation != generation_.load()) return;
  }
  if (dvdPacer_.empty()) {
    if (dvdPaceTimer_) dvdPaceTimer_->stop();
    return;
  }
  // Wake when the next event falls due rather than polling: at most a quarter second, so a
  // pause or a jump that moved the running time is noticed; at least 5 ms.
  if (!dvdPaceTimer_) {
    dvdPaceTimer_ = new QTimer(this);
    dvdPaceTimer_->setSingleShot(true);
    dvdPaceTimer_->setTimerType(Qt::PreciseTimer);
    connect(dvdPaceTimer_, &QTimer::timeout, this, [this] { releaseDvdEvents(false); });
  }
  const std::uint64_t due = dvdPacer_.nextDue();
  const std::uint64_t waitNs = due > now ? due - now : 0;
  dvdPaceTimer_->start(int(std::clamp<std::uint64_t>(waitNs / 1'000'000 + 1, 5, 250)));
}

void FilterGraph::forgetDvd() {
  dvdBridge_.setNavigator(nullptr);
  dvdPacer_.clear();
  if (dvdPaceTimer_) dvdPaceTimer_->stop();
}

// ---------------------------------------------------------------------------------------------
// CD reader

bool FilterGraph::loadTrack(std::string_view source, const QString& device, int track) {
  Member* m = member(source);
  if (!m || track < 1 || !platform::localPathExists(device)) return false;
  GstElement* reader = m->chain.front().get();
  GObjectClass* cls = G_OBJECT_GET_CLASS(reader);
  if (!g_object_class_find_property(cls, "device") || !g_object_class_find_property(cls, "track"))
    return false;
  g_object_set(reader, "device", platform::toLocalBytes(device).constData(), "track", guint(track),
               nullptr);
  loadedPath_ = device;
  return true;
}

}  // namespace kv::playback
