/*
 * Builds a GStreamer pipeline out of named filters: attach records a name, activate creates its
 * chain of elements, and connectPins adds chains to the pipeline. It links them at once or, for
 * pads that a demultiplexer or decoder bin adds later, records a pending link that linkAddedPad
 * completes on a streaming thread. lock_ guards what those threads share: pending links, the
 * look-ahead cache, chosen programs and inPipeline flags. Bus messages are caught synchronously,
 * stamped with generation_ and delivered on the object's thread, where fromBus drops those of a
 * graph cleared since. A start goes attach, activate, load, connectPins, then runGraph; clear and
 * stopAndClear take it down.
 */
#include "playback/FilterGraph.h"

#include "platform/LocalBytes.h"
#include "platform/LocalFiles.h"
#include "playback/GstLinks.h"
#include "playback/NamedFilters.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

#include <gst/audio/audio.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace kv::playback {

namespace {

// gst_init runs at most once per process, however many graphs are made and from whichever thread;
// an initialisation done elsewhere is left as it is.
std::once_flag gstInitOnce;

void ensureGstreamer() {
  std::call_once(gstInitOnce, [] {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  });
}

}  // namespace

// The sync handler sees each bus message on the thread that posts it and drops it, so nothing
// piles up on the bus and no bus watch is needed; the timer checks progress once a second.
FilterGraph::FilterGraph(QObject* parent) : QObject(parent) {
  ensureGstreamer();
  setObjectName(QStringLiteral("FilterGraph"));
  pipeline_ = adoptFloating(gst_pipeline_new("FilterGraph"));
  g_autoptr(GstBus) bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline_.get()));
  gst_bus_set_sync_handler(bus, &FilterGraph::onBusSync, this, nullptr);
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(1000);
  connect(progressTimer_, &QTimer::timeout, this, &FilterGraph::watchProgress);
}

// clear stops the pipeline first, so no streaming thread can post any more; only then is the
// handler, which holds a bare this, taken off the bus.
FilterGraph::~FilterGraph() {
  clear();
  g_autoptr(GstBus) bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline_.get()));
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Named members

FilterGraph::Member* FilterGraph::member(std::string_view name) {
  auto it = members_.find(name);
  return it == members_.end() ? nullptr : &it->second;
}

const FilterGraph::Member* FilterGraph::member(std::string_view name) const {
  auto it = members_.find(name);
  return it == members_.end() ? nullptr : &it->second;
}

// Records the name only, once, and only for a known filter; the elements are made in activate.
void FilterGraph::attach(std::string_view name) {
  if (!findNamedFilter(name) || isAttached(name)) return;
  attached_.emplace_back(name);
}

void FilterGraph::detach(std::string_view name) {
  attached_.erase(std::remove(attached_.begin(), attached_.end(), name), attached_.end());
  auto it = members_.find(name);
  if (it == members_.end()) return;
  Member& m = it->second;
  // A member cannot leave a pipeline whose streaming threads may be blocked inside it (a sink
  // waiting for preroll holds every stream lock upstream): the graph stops first, as a running
  // graph would refuse the removal.
  if (m.inPipeline && GST_STATE(pipeline_.get()) > GST_STATE_READY)
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
  if (m.inPipeline) {
    for (const auto& e : m.chain) {
      gst_element_set_state(e.get(), GST_STATE_NULL);
      gst_bin_remove(bin(), e.get());
    }
  }
  // Erasing the member drops its chain, and with it the references to elements that have already
  // left the bin.
  members_.erase(it);
}

bool FilterGraph::isAttached(std::string_view name) const {
  return std::find(attached_.begin(), attached_.end(), name) != attached_.end();
}

bool FilterGraph::isPresent(std::string_view name) const { return member(name) != nullptr; }

// Reads the flag under lock_, as connectPins changes it under the same lock.
bool FilterGraph::isInPipeline(std::string_view name) const {
  std::lock_guard<std::mutex> guard(lock_);
  const Member* m = member(name);
  return m && m->inPipeline;
}

// The element at index main, the named filter itself rather than a converter in front of it or a
// sink behind it.
GstElement* FilterGraph::elementOf(std::string_view name) const {
  const Member* m = member(name);
  return m && m->main < m->chain.size() ? m->chain[m->main].get() : nullptr;
}

QString FilterGraph::factoryOf(std::string_view name) const {
  const Member* m = member(name);
  return m ? m->factory : QString();
}

// Walks every element, those inside decoder bins too, but not the bins themselves. It returns the
// long names of those whose class metadata, split at '/', holds every given word, each name once;
// for example {"Decoder", "Video"} matches the class "Codec/Decoder/Video".
QStringList FilterGraph::elementsOfClass(std::initializer_list<const char*> classWords) const {
  QStringList names;
  if (!pipeline_) return names;
  GstIterator* it = gst_bin_iterate_recurse(bin());
  GValue item = G_VALUE_INIT;
  bool done = false;
  while (!done) {
    switch (gst_iterator_next(it, &item)) {
      case GST_ITERATOR_OK: {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(element);
        if (factory && !GST_IS_BIN(element)) {
          const QStringList words = QString::fromUtf8(gst_element_factory_get_metadata(
                                                          factory, GST_ELEMENT_METADATA_KLASS))
                                        .split(QLatin1Char('/'));
          const bool all =
              std::all_of(classWords.begin(), classWords.end(),
                          [&words](const char* w) { return words.contains(QLatin1String(w)); });
          const QString name = QString::fromUtf8(
              gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME));
          if (all && !names.contains(name)) names << name;
        }
        g_value_reset(&item);
        break;
      }
      // The bin changed during the walk, so the iterator starts over; the duplicate check keeps
      // names met twice out of the list.
      case GST_ITERATOR_RESYNC: gst_iterator_resync(it); break;
      // Done and an iterator error both end the walk.
      default: done = true; break;
    }
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  return names;
}

// The first of the filter's factories that can be made becomes the filter, and m.main is its index
// in the chain. For the effect filter the chain is videoconvert, kvcolourbalance, filter (main 2);
// for the DSP filter it is audioconvert, filter (main 1). A file reader gets filesrc in front, and
// a renderer gets its sink behind. On false the caller throws m away.
bool FilterGraph::createMember(std::string_view name, Member& m) {
  const NamedFilterDef* def = findNamedFilter(name);
  if (!def) return false;
  m.def = def;
  GstPtr<GstElement> main;
  for (const char* factory : def->factories) {
    if ((main = make(factory))) {
      m.factory = QString::fromLatin1(factory);
      break;
    }
  }
  if (!main) return false;
  std::vector<GstPtr<GstElement>> chain;
  if (def->role == FilterRole::FileReader) chain.push_back(make("filesrc"));
  if (name == kEffectFilter) {
    // The converter to the effect filter's packed pictures, then the colour controls, which
    // adjust the buffer the converter has just written in place (no copy; snapshots include
    // them).
    chain.push_back(make("videoconvert"));
    chain.push_back(make("kvcolourbalance"));
    m.main = chain.size();
  }
  // The DSP filter takes the speaker layout the player chose; a converter in front of it mixes
  // whatever the decoder gives to that layout, also where a recipe links a decoder to it by
  // name.
  if (name == kDspFilter) {
    chain.push_back(make("audioconvert"));
    m.main = chain.size();
  }
  chain.push_back(std::move(main));
  if (def->role == FilterRole::AudioRenderer) {
    chain.push_back(make("audioresample"));
    chain.push_back(adoptFloating(makeAudioSink()));
  } else if (def->role == FilterRole::VideoWindow) {
    chain.push_back(adoptFloating(makeVideoSink(frames_)));
  }
  // A part missing leaves the member absent; what was made goes with `chain`.
  if (std::find(chain.begin(), chain.end(), nullptr) != chain.end()) return false;
  // Pads that the chain's last element adds later, such as a demultiplexer's streams, reach
  // linkAddedPad.
  g_signal_connect(chain.back().get(), "pad-added", G_CALLBACK(&FilterGraph::onPadAdded), this);
  m.chain = std::move(chain);
  return true;
}

// The values are kept even without an effect filter; activate applies them to the next graph.
void FilterGraph::setColourBalance(const ColourBalance& balance) {
  balance_ = balance;
  applyPictureControls();
}

void FilterGraph::setVerticalFlip(bool flip) {
  flip_ = flip;
  applyPictureControls();
}

std::optional<FilterGraph::AudioTap> FilterGraph::audioTap() const {
  const Member* dsp = member(kDspFilter);
  // The DSP element itself: a converter stands in front of it in the member's chain.
  if (!dsp || !dsp->inPipeline || dsp->main >= dsp->chain.size()) return std::nullopt;
  GstElement* element = dsp->chain[dsp->main].get();
  g_autoptr(GstPad) sink = gst_element_get_static_pad(element, "sink");
  g_autoptr(GstCaps) caps = sink ? gst_pad_get_current_caps(sink) : nullptr;
  GstAudioInfo info;
  if (!caps || !gst_audio_info_from_caps(&info, caps) || info.channels < 1) return std::nullopt;
  GBytes* bytes = nullptr;
  // g_object_get hands over a reference to the boxed GBytes; its floats are copied into the tap
  // before the reference is released.
  g_object_get(element, "tap", &bytes, nullptr);
  if (!bytes) return std::nullopt;
  gsize size = 0;
  const auto* data = static_cast<const float*>(g_bytes_get_data(bytes, &size));
  AudioTap tap{std::vector<float>(data, data + size / sizeof(float)), info.channels};
  g_bytes_unref(bytes);
  return tap;
}

void FilterGraph::applyPictureControls() {
  Member* filter = member(kEffectFilter);
  // A main of 0, or one past the chain, means there is no colour stage in front of the filter, and
  // main - 1 would not name kvcolourbalance.
  if (!filter || filter->main == 0 || filter->main >= filter->chain.size()) return;
  g_object_set(filter->chain[filter->main - 1].get(), "brightness", balance_.brightness, "contrast",
               balance_.contrast, "saturation", balance_.saturation, "hue", balance_.hue, nullptr);
  g_object_set(filter->chain[filter->main].get(), "vertical-flip", gboolean(flip_), nullptr);
}

// Creates members for attached names that have none yet; a name whose parts cannot be made stays
// absent, which isPresent reports.
void FilterGraph::activate() {
  for (const std::string& name : attached_) {
    if (member(name)) continue;
    Member m;
    if (createMember(name, m)) members_.emplace(name, std::move(m));
  }
  active_ = true;
  applyPictureControls();  // a new graph shows the picture as the controls stand
}

// Called with lock_ held. Each element joins the bin and neighbours are linked in chain order;
// only then do they take the pipeline's state, so none starts before its links exist.
void FilterGraph::addToPipeline(Member& m) {
  if (m.inPipeline) return;
  for (const auto& e : m.chain) gst_bin_add(bin(), e.get());
  for (std::size_t i = 0; i + 1 < m.chain.size(); ++i)
    gst_element_link(m.chain[i].get(), m.chain[i + 1].get());
  for (const auto& e : m.chain) gst_element_sync_state_with_parent(e.get());
  m.inPipeline = true;
}

// detach also strikes each name from attached_, so the next activate recreates none of them.
void FilterGraph::detachNamedMembers() {
  for (std::string_view name : filterClearOrder()) detach(name);
}

void FilterGraph::clear() {
  // Bumping the generation first makes fromBus drop every delivery queued by the graph being
  // cleared.
  ++generation_;
  // Stops the streaming threads before the lock is taken and elements leave.
  gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
  {
    std::lock_guard<std::mutex> guard(lock_);
    pending_.clear();
    renderAudioUsed_ = renderVideoUsed_ = false;
    // The file may change before the next start.
    lookAheadCache_.clear();
    chosenProgram_.clear();
    memberFactories_.clear();
  }
  {
    // Every child goes, including decoder bins and converters that connections made. References
    // are collected first, because removing elements while iterating would upset the iterator.
    std::vector<GstPtr<GstElement>> children;
    g_autoptr(GstIterator) it = gst_bin_iterate_elements(bin());
    g_auto(GValue) item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
      children.push_back(addRef(GST_ELEMENT(g_value_get_object(&item))));
      g_value_reset(&item);
    }
    for (const auto& e : children) gst_bin_remove(bin(), e.get());
  }
  // attached_ survives, so activate can build the same members for the next file.
  members_.clear();
  forgetDvd();
  progressTimer_->stop();
  active_ = false;
  playing_ = false;
  rate_ = 1.0;
  loadedPath_.clear();
  rendered_ = false;
  lengthEstimated_ = false;
  frames_.reset();
}

void FilterGraph::stopAndClear() {
  // A DVD graph loses its named members first; but an element cannot leave a pipeline whose
  // streaming threads may be blocked inside it, so the pipeline stops before anything leaves.
  gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
  if (mode_ == Mode::Dvd) detachNamedMembers();
  clear();
  // The members are gone by now, so this only strikes the names from attached_ and nothing is
  // rebuilt.
  detachNamedMembers();
}

// ---------------------------------------------------------------------------------------------
// Connections

GstPtr<GstPad> FilterGraph::fixedPad(Member& m, std::string_view pad, bool input) {
  // A member's input is its chain's first element and its output the last, so converters in front
  // and sinks behind are part of the member.
  GstElement* e = input ? m.chain.front().get() : m.chain.back().get();
  return GstPtr<GstPad>(gst_element_get_static_pad(e, std::string(pad).c_str()));
}

ConnectResult FilterGraph::connectPins(std::string_view source, std::string_view sourcePin,
                                       std::string_view destinationPin,
                                       std::string_view destination) {
  Member* src = member(source);
  Member* dst = member(destination);
  if (!src || !dst || src == dst) return ConnectResult::MissingMember;
  const PinDef* out = findPin(*src->def, sourcePin);
  const PinDef* in = findPin(*dst->def, destinationPin);
  if (!out || !in || out->direction != PadDirection::Out || in->direction != PadDirection::In)
    return ConnectResult::MissingPin;

  // Remembered so that a failure takes out only what this call put in.
  const bool srcWasIn = src->inPipeline;
  const bool dstWasIn = dst->inPipeline;
  {
    std::lock_guard<std::mutex> guard(lock_);
    addToPipeline(*src);
    addToPipeline(*dst);
  }
  // Runs before the sink pad is fetched, since it may replace the element that owns the
  // destination's input pad.
  if (out->pad.empty()) preferDecoderFor(*src, *out, *dst);
  ConnectResult result = ConnectResult::MissingPin;
  if (const GstPtr<GstPad> sink = fixedPad(*dst, in->pad, true)) {
    // An empty pad name marks a pin whose pad appears only once the stream plays, so the link is
    // left pending.
    if (out->pad.empty())
      result = connectAddedPad(*src, *out, sink.get());
    else if (const GstPtr<GstPad> pad = fixedPad(*src, out->pad, false))
      result = connectPads(pad.get(), sink.get());
  }
  if (result != ConnectResult::Connected) {
    // A failed connection leaves no stray member in the pipeline.
    std::lock_guard<std::mutex> guard(lock_);
    for (auto [m, wasIn] : {std::pair{src, srcWasIn}, std::pair{dst, dstWasIn}}) {
      if (wasIn || !m->inPipeline) continue;
      for (const auto& e : m->chain) {
        gst_element_set_state(e.get(), GST_STATE_NULL);
        gst_bin_remove(bin(), e.get());
      }
      m->inPipeline = false;
    }
  }
  return result;
}

// Either pad already linked gives PadTaken. Otherwise a direct link is tried, then a bridge chosen
// by the name of the source caps' first structure, e.g. "video/x-h264" from "video/x-h264,
// stream-format=avc".
ConnectResult FilterGraph::connectPads(GstPad* src, GstPad* sink) {
  if (gst_pad_is_linked(src) || gst_pad_is_linked(sink)) return ConnectResult::PadTaken;
  if (gst_pad_link(src, sink) == GST_PAD_LINK_OK) return ConnectResult::Connected;
  // Intelligent connect: converters for raw streams, a decoder bin for coded ones.
  g_autoptr(GstCaps) caps = gst_pad_query_caps(src, nullptr);
  std::string media;
  // ANY or empty caps give no media name, and bridgeToSink then treats the stream as coded.
  if (caps && !gst_caps_is_any(caps) && !gst_caps_is_empty(caps))
    media = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  const GstPtr<GstPad> bridge = bridgeToSink(media, sink);
  if (!bridge || gst_pad_link(src, bridge.get()) != GST_PAD_LINK_OK)
    return ConnectResult::NotLinkable;
  return ConnectResult::Connected;
}

// Raw audio or video gets a converter into the sink. Anything else gets a decoder bin, and only
// when the sink takes raw audio or video; a pending entry with no pad name lets linkAddedPad link
// the bin's output, while the caller links its input.
GstPtr<GstPad> FilterGraph::bridgeToSink(const std::string& media, GstPad* sink) {
  if (startsWith(media, "audio/x-raw") || startsWith(media, "video/x-raw"))
    return convertInto(bin(), media, sink);
  if (!padAccepts(sink, "audio/x-raw") && !padAccepts(sink, "video/x-raw")) return nullptr;
  GstElement* decoder = gst_element_factory_make("decodebin", nullptr);
  if (!decoder) return nullptr;
  // The bin takes the floating reference of the new decoder and owns it from here.
  gst_bin_add(bin(), decoder);
  preferMemberDecoders(decoder);
  {
    std::lock_guard<std::mutex> guard(lock_);
    pending_.push_back(PendingLink{decoder, std::string(), addRef(sink)});
  }
  g_signal_connect(decoder, "pad-added", G_CALLBACK(&FilterGraph::onPadAdded), this);
  gst_element_sync_state_with_parent(decoder);
  return GstPtr<GstPad>(gst_element_get_static_pad(decoder, "sink"));
}

// A member that lists several decoders takes the one that accepts the stream it is about to
// get, as long as nothing is linked to it yet ("WMVideo" covers every Windows Media version).
void FilterGraph::preferDecoderFor(Member& src, const PinDef& pin, Member& dst) {
  // Only a plain element with several candidate factories and nothing around it can be swapped,
  // and only once a file is loaded.
  if (dst.def->role != FilterRole::Element || dst.def->factories.size() < 2 ||
      dst.chain.size() != 1)
    return;
  if (loadedPath_.isEmpty()) return;
  GstElement* current = dst.chain.front().get();
  bool linked = false;
  for (GList* l = GST_ELEMENT_PADS(current); l; l = l->next)
    linked = linked || gst_pad_is_linked(GST_PAD(l->data));
  if (linked) return;
  std::string caps;
  int seen = 0;
  // The stream is picked the way connectAddedPad picks it: the pin.index-th look-ahead pad,
  // counted from 0, whose caps begin with pin.caps. With caps "audio/" and index 1 it is the
  // second audio pad.
  for (const AddedPad& p : lookAhead(src.chain.back().get(), pin.program)) {
    if (startsWith(p.caps, pin.caps) && seen++ == pin.index) {
      caps = p.caps;
      break;
    }
  }
  if (caps.empty()) return;
  g_autoptr(GstCaps) streamCaps = gst_caps_from_string(caps.c_str());
  if (!streamCaps) return;
  auto accepts = [&](GstElementFactory* f) {
    return f && gst_element_factory_can_sink_any_caps(f, streamCaps);
  };
  // The current decoder is kept when it accepts the stream; otherwise the first listed factory
  // that does replaces it.
  if (accepts(gst_element_get_factory(current))) return;
  for (const char* name : dst.def->factories) {
    g_autoptr(GstElementFactory) factory = gst_element_factory_find(name);
    if (!accepts(factory)) continue;
    GstPtr<GstElement> replacement = make(name);
    if (!replacement) continue;
    std::lock_guard<std::mutex> guard(lock_);
    if (dst.inPipeline) {
      gst_element_set_state(current, GST_STATE_NULL);
      gst_bin_remove(bin(), current);
      gst_bin_add(bin(), replacement.get());
      gst_element_sync_state_with_parent(replacement.get());
    }
    g_signal_connect(replacement.get(), "pad-added", G_CALLBACK(&FilterGraph::onPadAdded), this);
    dst.chain.front() = std::move(replacement);  // the old decoder goes here
    dst.factory = QString::fromLatin1(name);
    break;
  }
}

// Chooses now, from a look-ahead of the loaded file, which pad the source will add, and records a
// pending link that linkAddedPad makes when that pad appears. The target is the sink itself when
// the caps can meet, else a bridge.
ConnectResult FilterGraph::connectAddedPad(Member& src, const PinDef& pin, GstPad* sink) {
  if (gst_pad_is_linked(sink)) return ConnectResult::PadTaken;
  // The pads are looked up on the loaded file.
  if (loadedPath_.isEmpty()) return ConnectResult::NoSuchStream;
  GstElement* element = src.chain.back().get();
  const std::vector<AddedPad> pads = lookAhead(element, pin.program);
  const AddedPad* chosen = nullptr;
  int seen = 0;
  for (const AddedPad& p : pads) {
    if (!startsWith(p.caps, pin.caps)) continue;
    if (seen++ == pin.index) {
      chosen = &p;
      break;
    }
  }
  if (!chosen) return ConnectResult::NoSuchStream;
  {
    // A demultiplexer plays one program: once a connection chose it, a stream of another
    // program would never come (and the streams waiting for the first would stall the graph).
    std::lock_guard<std::mutex> guard(lock_);
    if (const auto it = chosenProgram_.find(element);
        pin.program >= 0 && it != chosenProgram_.end() && it->second != pin.program)
      return ConnectResult::NoSuchStream;
  }
  {
    // A pad already promised to a connection is taken, as is a sink already waiting for one.
    std::lock_guard<std::mutex> guard(lock_);
    for (const PendingLink& p : pending_)
      if ((p.element == element && p.padName == chosen->name) || p.target.get() == sink)
        return ConnectResult::PadTaken;
  }
  GstPtr<GstPad> target;
  {
    g_autoptr(GstCaps) padCaps = gst_caps_from_string(chosen->caps.c_str());
    g_autoptr(GstCaps) sinkCaps = gst_pad_query_caps(sink, nullptr);
    if (padCaps && sinkCaps && gst_caps_can_intersect(padCaps, sinkCaps)) {
      target = addRef(sink);
    } else {
      std::string media = padCaps && !gst_caps_is_empty(padCaps)
                              ? gst_structure_get_name(gst_caps_get_structure(padCaps, 0))
                              : std::string();
      target = bridgeToSink(media, sink);
    }
  }
  if (!target) return ConnectResult::NotLinkable;
  std::lock_guard<std::mutex> guard(lock_);
  // Only an element with a program-number property is told the program, and only then is the
  // program recorded against later connections.
  if (pin.program >= 0 &&
      g_object_class_find_property(G_OBJECT_GET_CLASS(element), "program-number")) {
    g_object_set(element, "program-number", pin.program, nullptr);
    chosenProgram_[element] = pin.program;
  }
  pending_.push_back(PendingLink{element, chosen->name, std::move(target)});
  return ConnectResult::Connected;
}

// Results are cached per file path, factory name and program, joined by newlines. lock_ is not
// held during the probe, so linkAddedPad is not kept waiting on it meanwhile.
std::vector<AddedPad> FilterGraph::lookAhead(GstElement* element, int program) {
  GstElementFactory* factory = gst_element_get_factory(element);
  const std::string factoryName = factory ? GST_OBJECT_NAME(factory) : "";
  const std::string key =
      loadedPath_.toStdString() + '\n' + factoryName + '\n' + std::to_string(program);
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (auto it = lookAheadCache_.find(key); it != lookAheadCache_.end()) return it->second;
  }

  std::vector<AddedPad> result = probeAddedPads(loadedPath_, factoryName, program);
  std::lock_guard<std::mutex> guard(lock_);
  lookAheadCache_[key] = result;
  return result;
}

// Runs on the streaming thread of the element that added the pad.
void FilterGraph::onPadAdded(GstElement* element, GstPad* pad, gpointer self) {
  static_cast<FilterGraph*>(self)->linkAddedPad(element, pad);
}

// Only source pads matter. This element's pending entries are tried in order: one with a pad name
// takes only that pad, through linkThroughQueue. One without takes any pad, directly or through a
// converter, and on failure the next entry is tried; a named entry that matches but fails ends the
// search.
void FilterGraph::linkAddedPad(GstElement* element, GstPad* pad) {
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  std::lock_guard<std::mutex> guard(lock_);
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->element != element) continue;
    // A decoder bin's output (empty pad name) takes its first pad that fits the target.
    if (!it->padName.empty() && it->padName != GST_PAD_NAME(pad)) continue;
    GstPad* target = it->target.get();
    bool linked = false;
    if (!gst_pad_is_linked(target))
      linked = it->padName.empty() ? gst_pad_link(pad, target) == GST_PAD_LINK_OK
                                   : linkThroughQueue(bin(), pad, target);
    if (!linked && it->padName.empty() && !gst_pad_is_linked(target)) {
      if (const GstPtr<GstPad> conv = convertInto(bin(), mediaTypeOf(pad), target))
        linked = gst_pad_link(pad, conv.get()) == GST_PAD_LINK_OK;
    }
    if (linked) {
      pending_.erase(it);  // and with it our reference to the target
      return;
    }
    if (!it->padName.empty()) break;
  }
  // Reached when no pending entry took the pad.
  swallow(bin(), pad);
}

// The source's first element must have a location property, which a file reader's filesrc has. The
// path goes over as its local bytes, so a name that is not UTF-8 still opens, and loadedPath_ then
// keys every look-ahead.
bool FilterGraph::load(std::string_view source, const QString& path) {
  Member* m = member(source);
  if (!m) return false;
  GstElement* reader = m->chain.front().get();
  if (!g_object_class_find_property(G_OBJECT_GET_CLASS(reader), "location")) return false;
  if (!platform::isReadableLocalFile(path)) return false;
  g_object_set(reader, "location", platform::toLocalBytes(path).constData(), nullptr);
  loadedPath_ = path;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Transport

bool FilterGraph::runGraph() {
  if (!active_) return false;
  if (rate_ != 1.0 && GST_STATE(pipeline_.get()) < GST_STATE_PAUSED) {
    // A speed chosen before the start: preroll, then a rate seek from the beginning.
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
      return false;
    // Waits up to five seconds for the preroll, since the rate seek needs a prerolled pipeline.
    if (gst_element_get_state(pipeline_.get(), nullptr, nullptr, 5 * GST_SECOND) ==
        GST_STATE_CHANGE_FAILURE)
      return false;
    gst_element_seek(pipeline_.get(), rate_, GST_FORMAT_TIME,
                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                     0, GST_SEEK_TYPE_NONE, -1);
  }
  const GstStateChangeReturn change = gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING);
  if (change == GST_STATE_CHANGE_FAILURE) return false;
  // While the change to playing is still under way, the preroll work runs once, with bus
  // deliveries held back until it is done.
  if (change == GST_STATE_CHANGE_ASYNC && prerollWork_) {
    workWhilePrerolling();
    if (!active_) return false;  // the work's events took the graph down
  }
  GstState state;
  if (gst_element_get_state(pipeline_.get(), &state, nullptr, 5 * GST_SECOND) ==
      GST_STATE_CHANGE_FAILURE)
    return false;
  // A graph in which nothing reaches a renderer plays nothing and would never end.
  g_autoptr(GstIterator) sinks = gst_bin_iterate_sinks(bin());
  g_auto(GValue) item = G_VALUE_INIT;
  // One sink is enough; with none, the graph goes back to ready.
  if (gst_iterator_next(sinks, &item) != GST_ITERATOR_OK) {
    gst_element_set_state(pipeline_.get(), GST_STATE_READY);
    return false;
  }
  playing_ = true;
  // Only normal playback is watched for stalls.
  if (mode_ == Mode::Normal) {
    progress_.restart();
    progressTimer_->start();
  }
  return true;
}

void FilterGraph::workWhilePrerolling() {
  // Taking the work out first means it runs once and is gone for the next start.
  const std::function<void()> work = std::exchange(prerollWork_, {});
  holdingBus_ = true;
  work();
  holdingBus_ = false;
  // After the start that is under way, in the order they came.
  for (auto& [generation, delivery] : std::exchange(heldBus_, {}))
    QMetaObject::invokeMethod(
        this,
        [this, generation = generation, delivery = std::move(delivery)] {
          // fromBus still checks the generation, so deliveries from a graph cleared meanwhile are
          // dropped.
          fromBus(generation, delivery);
        },
        Qt::QueuedConnection);
}

QString FilterGraph::earlyEndMessage() const {
  // A DVD's navigator decides where it ends; a scan or a reverse play ends where it likes.
  if (mode_ != Mode::Normal || rate_ != 1.0) return {};
  const auto duration = durationNs();
  const auto position = positionNs();
  if (!duration || !position || !endsEarly(*position, *duration)) return {};
  // Only a rendered file's demultiplexer is known; an estimated length proves nothing.
  if (!rendered_ || lengthEstimated_.load()) return {};
  // Minutes and seconds of whole seconds: 754 s shows as "12:34", 65 s as "1:05", and an hour as
  // "60:00".
  auto clock = [](std::int64_t ns) {
    const std::int64_t s = ns / 1'000'000'000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
  };
  return QStringLiteral("The media ends at %1 of its %2: the rest is damaged or missing.")
      .arg(clock(*position), clock(*duration));
}

void FilterGraph::watchProgress() {
  if (!active_) return;
  if (!progress_.sample(playing_, positionNs(), frames_.frameCount())) return;
  // Stopping the timer reports a stall once; the watch resumes only when runGraph starts the timer
  // again.
  progressTimer_->stop();
  emit graphError(QStringLiteral("The media stopped playing: nothing was decoded for %1 seconds.")
                      .arg(kStallSeconds));
}

void FilterGraph::pause() {
  if (!active_) return;
  gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED);
  // playing_ drops at once, though the state change may still be under way.
  playing_ = false;
}

bool FilterGraph::graphRunning() const { return active_ && playing_; }

// A playing graph is paused first, waiting up to two seconds. With the shown frame's time known,
// it seeks to that frame's end: a frame at 40 ms lasting 40 ms gives a seek to 80 ms. Otherwise a
// one-buffer step event goes to the video window's sink, and the bus's STEP_DONE later emits
// frameStepped.
bool FilterGraph::frameStep() {
  if (!active_) return false;
  if (playing_) {
    pause();
    gst_element_get_state(pipeline_.get(), nullptr, nullptr, 2 * GST_SECOND);
  }
  // The frame after the one on show: an accurate seek to where it starts. A step event would
  // count the buffer the sink held back when it paused (never shown) and skip a frame.
  const auto shown = frames_.last();
  if (shown && shown->timestampNs >= 0 && shown->durationNs > 0) {
    const bool ok = gst_element_seek(pipeline_.get(), rate_, GST_FORMAT_TIME,
                                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                     GST_SEEK_TYPE_SET, shown->timestampNs + shown->durationNs,
                                     GST_SEEK_TYPE_NONE, -1);
    if (ok) {
      gst_element_get_state(pipeline_.get(), nullptr, nullptr, 2 * GST_SECOND);
      // Queued, so the signal comes after frameStep returns, as it does on the step-event path.
      QMetaObject::invokeMethod(this, &FilterGraph::frameStepped, Qt::QueuedConnection);
    }
    return ok;
  }
  GstElement* sink = nullptr;
  if (Member* w = member(kVideoWindow); w && w->inPipeline) sink = w->chain.back().get();
  if (!sink) return false;
  return gst_element_send_event(sink, gst_event_new_step(GST_FORMAT_BUFFERS, 1, 1.0, TRUE, FALSE));
}

// Nothing while inactive or when the pipeline cannot tell; a negative answer counts as unknown.
std::optional<std::int64_t> FilterGraph::durationNs() const {
  gint64 d = -1;
  if (!active_ || !gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &d) || d < 0)
    return std::nullopt;
  return d;
}

std::optional<std::int64_t> FilterGraph::positionNs() const {
  gint64 p = -1;
  if (!active_ || !gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &p) || p < 0)
    return std::nullopt;
  return p;
}

void FilterGraph::seekNs(std::int64_t target) {
  if (!active_) return;
  // Restarts the stall watch, so the seek is not taken for a stall.
  progress_.restart();
  // A negative target becomes 0, and the current rate is kept.
  gst_element_seek(pipeline_.get(), rate_, GST_FORMAT_TIME,
                   GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                   std::max<std::int64_t>(0, target), GST_SEEK_TYPE_NONE, -1);
}

void FilterGraph::setSpeedPermille(int permille) {
  // 1000 permille is normal speed: 500 gives 0.5 and 2000 gives 2.0.
  rate_ = permille / 1000.0;
  // Before the graph runs the rate is only kept; runGraph applies it.
  if (!active_ || GST_STATE(pipeline_.get()) < GST_STATE_PAUSED) return;
  // A flushing rate seek from where the stream is: the DSP's speed stage resamples by the
  // segment's rate, so audio and video both follow.
  gst_element_get_state(pipeline_.get(), nullptr, nullptr, GST_SECOND);
  const auto duration = durationNs();
  if (const auto pos = positionNs(); pos && (!duration || *pos <= *duration))
    gst_element_seek(pipeline_.get(), rate_, GST_FORMAT_TIME,
                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                     *pos, GST_SEEK_TYPE_NONE, -1);
}

// ---------------------------------------------------------------------------------------------
// Bus

GstBusSyncReply FilterGraph::onBusSync(GstBus*, GstMessage* message, gpointer self) {
  // Runs on the posting thread. Only DVD element events, end of stream, errors and step
  // completions are passed on, each stamped with the generation current when posted; every message
  // is dropped from the bus.
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ELEMENT: {
      // Parsed here, on the thread that posted it; only the event crosses to the UI thread.
      const auto event = kv::dvd::parseDvdEvent(message);
      if (!event) break;
      auto* graph = static_cast<FilterGraph*>(self);
      const unsigned generation = graph->generation_.load();
      QMetaObject::invokeMethod(
          graph,
          [graph, event = *event, generation] {
            graph->fromBus(generation, [graph, event] { graph->takeDvdEvent(event); });
          },
          Qt::QueuedConnection);
      break;
    }
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_STEP_DONE: {
      auto* graph = static_cast<FilterGraph*>(self);
      const unsigned generation = graph->generation_.load();
      // The extra reference keeps the message alive after the drop, until the object's thread
      // handles it.
      std::shared_ptr<GstMessage> held(gst_message_ref(message), gst_message_unref);
      QMetaObject::invokeMethod(
          graph,
          [graph, held, generation] {
            graph->fromBus(generation, [graph, held] { graph->handleBusMessage(held.get()); });
          },
          Qt::QueuedConnection);
      break;
    }
    default: break;
  }
  return GST_BUS_DROP;
}

void FilterGraph::fromBus(unsigned generation, std::function<void()> delivery) {
  // A delivery from before the last clear is stale.
  if (generation != generation_.load()) return;
  // During preroll work, deliveries wait in heldBus_.
  if (holdingBus_) {
    heldBus_.emplace_back(generation, std::move(delivery));
    return;
  }
  delivery();
}

void FilterGraph::handleBusMessage(GstMessage* message) {
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      progressTimer_->stop();
      // An end that comes before the stream's length is reported as an error, not as completion.
      if (const QString early = earlyEndMessage(); !early.isEmpty()) {
        emit graphError(early);
        break;
      }
      // Nothing more will be shown: what the navigator reported is due now.
      releaseDvdEvents(true);
      emit graphComplete();
      break;
    case GST_MESSAGE_ERROR: {
      g_autoptr(GError) error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      // An error without a GError gives an empty text.
      emit graphError(error ? QString::fromUtf8(error->message) : QString());
      break;
    }
    case GST_MESSAGE_STEP_DONE: emit frameStepped(); break;
    default: break;
  }
}

}  // namespace kv::playback
