// Render: the decoder bin builds the graph of a file; its streams go into the chains of the
// attached members.
#include "playback/FilterGraph.h"

#include "media/TsPrograms.h"
#include "platform/LocalBytes.h"
#include "platform/LocalFiles.h"
#include "playback/DecoderPreference.h"
#include "playback/GstLinks.h"
#include "playback/NamedFilters.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace kv::playback {

namespace {

// What a decoder bin stops at by default (its raw caps).
constexpr const char* kRawCaps =
    "video/x-raw(ANY); audio/x-raw(ANY); text/x-raw(ANY); subpicture/x-dvd; subpicture/x-dvb; "
    "subpicture/x-xsub; subpicture/x-pgs";

// The encoded audio formats that can pass undecoded, with the parser that frames them.
struct Encoding {
  const char* caps;
  const char* parser;
};
constexpr Encoding kEncodings[] = {{"audio/x-ac3", "ac3parse"}, {"audio/x-dts", "dcaparse"}};

const Encoding* encodingOf(const std::string& media) {
  for (const Encoding& e : kEncodings)
    if (media == e.caps) return &e;
  return nullptr;
}

// imagefreeze's rate when nothing downstream asks for one.
constexpr int kPictureFramesPerSecond = 25;

// A GIF starts with "GIF87a" or "GIF89a", whatever the file is called.
bool startsWithGifSignature(const QString& path) {
  QFile file;
  if (!platform::openLocalFile(file, path)) return false;
  return file.read(4) == "GIF8";
}

// The first program with video of a transport stream (media/TsPrograms.h), or none.
std::optional<int> firstVideoProgramOf(const QString& path) {
  QFile file;
  if (!platform::openLocalFile(file, path)) return std::nullopt;
  const QByteArray head = file.read(qint64(media::kTsProbeBytes));
  return media::firstVideoProgram(
      {reinterpret_cast<const std::uint8_t*>(head.constData()), std::size_t(head.size())});
}

}  // namespace

bool FilterGraph::render(const QString& path, bool wholeFile) {
  // Names go to GStreamer as the system's bytes: a name that is not UTF-8 plays too.
  if (!platform::isLocalFile(path)) return false;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  pictureFrames_ = wholeFile ? pictureSeconds_ * kPictureFramesPerSecond : 0;
  // Ours until the pipeline has them, so a part that cannot be made leaves nothing behind.
  GstPtr<GstElement> decoder;
  if (wholeFile && startsWithGifSignature(absolute)) {
    // GIF: libav's demuxer refuses a one-frame GIF; GdkPixbuf reads every GIF, animated or not.
    const GstPtr<GstElement> reader = make("filesrc");
    decoder = make("gdkpixbufdec");
    if (!reader || !decoder) return false;
    g_object_set(reader.get(), "location", platform::toLocalBytes(absolute).constData(), nullptr);
    gst_bin_add_many(bin(), reader.get(), decoder.get(), nullptr);
    gst_element_link(reader.get(), decoder.get());
    gst_element_sync_state_with_parent(reader.get());
    loadedPath_ = path;
    {
      std::lock_guard<std::mutex> guard(lock_);
      passedThrough_.clear();
    }
    g_autoptr(GstPad) out = gst_element_get_static_pad(decoder.get(), "src");
    onRenderPad(decoder.get(), out, this);
    gst_element_sync_state_with_parent(decoder.get());
    return true;
  }
  if (wholeFile) {
    // Picture decoders without a parser (BMP) need the file in one buffer: a one-file
    // multifilesrc reads it whole ("%" would be taken for its index pattern).
    const GstPtr<GstElement> reader = make("multifilesrc");
    decoder = make("decodebin");
    if (!reader || !decoder) return false;
    QString pattern = absolute;
    pattern.replace(QLatin1Char('%'), QStringLiteral("%%"));
    g_object_set(reader.get(), "location", platform::toLocalBytes(pattern).constData(),
                 "stop-index", 0, nullptr);
    gst_bin_add_many(bin(), reader.get(), decoder.get(), nullptr);
    gst_element_link(reader.get(), decoder.get());
    gst_element_sync_state_with_parent(reader.get());
  } else {
    decoder = make("uridecodebin");
    if (!decoder) return false;
    g_autofree gchar* uri =
        gst_filename_to_uri(platform::toLocalBytes(absolute).constData(), nullptr);
    g_object_set(decoder.get(), "uri", uri, nullptr);
    if (const std::optional<int> program = firstVideoProgramOf(absolute)) {
      // A transport stream of several programs plays its first with a picture, where the
      // demultiplexer alone would take the first of all (perhaps a radio service).
      g_object_set_data(G_OBJECT(decoder.get()), "kv-program", GINT_TO_POINTER(*program));
      g_signal_connect(
          decoder.get(), "deep-element-added",
          G_CALLBACK(+[](GstBin* self, GstBin*, GstElement* element, gpointer) {
            GstElementFactory* factory = gst_element_get_factory(element);
            if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "tsdemux") != 0) return;
            g_object_set(element, "program-number",
                         GPOINTER_TO_INT(g_object_get_data(G_OBJECT(self), "kv-program")), nullptr);
          }),
          nullptr);
    }
    gst_bin_add(bin(), decoder.get());
  }
  loadedPath_ = path;
  renderThrough(decoder.get(), !wholeFile);
  return true;
}

bool FilterGraph::renderImageTrack(const QString& sheet, int track) {
  if (!platform::isLocalFile(sheet) || track < 1) return false;
  const GstPtr<GstElement> reader = make("kvvcdsrc");
  const GstPtr<GstElement> decoder = make("decodebin");
  if (!reader || !decoder) return false;
  g_object_set(reader.get(), "device",
               platform::toLocalBytes(QFileInfo(sheet).absoluteFilePath()).constData(), "track",
               guint(track), nullptr);
  gst_bin_add_many(bin(), reader.get(), decoder.get(), nullptr);
  gst_element_link(reader.get(), decoder.get());
  gst_element_sync_state_with_parent(reader.get());
  loadedPath_.clear();  // no file for the look-ahead of pin connections
  pictureFrames_ = 0;
  renderThrough(decoder.get(), true);
  return true;
}

void FilterGraph::renderThrough(GstElement* decoder, bool encodedMayPass) {
  rendered_ = true;
  std::vector<std::string> encoded;
  if (passthrough_ && encodedMayPass) encoded = encodingsTheSinkTakes();
  {
    std::lock_guard<std::mutex> guard(lock_);
    passedThrough_ = std::move(encoded);
  }
  if (!passedThrough_.empty()) {
    // The decoder bin stops at the encoded stream as well as at raw ones.
    std::string caps = kRawCaps;
    for (const std::string& encoding : passedThrough_) caps += "; " + encoding;
    g_autoptr(GstCaps) stopAt = gst_caps_from_string(caps.c_str());
    g_object_set(decoder, "caps", stopAt, nullptr);
  }
  preferMemberDecoders(decoder);
  // MPEG program and transport streams carry no length of their own: their demultiplexers
  // estimate it (from the bit rate, the clock references), so an end before it is no sign of
  // damage (and they find their way past damage anyway).
  lengthEstimated_ = false;
  g_signal_connect(decoder, "deep-element-added",
                   G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer self) {
                     GstElementFactory* factory = gst_element_get_factory(element);
                     const gchar* name = factory ? GST_OBJECT_NAME(factory) : "";
                     if (g_strcmp0(name, "mpegpsdemux") == 0 || g_strcmp0(name, "tsdemux") == 0)
                       static_cast<FilterGraph*>(self)->lengthEstimated_ = true;
                   }),
                   this);
  g_signal_connect(decoder, "pad-added", G_CALLBACK(&FilterGraph::onRenderPad), this);
  gst_element_sync_state_with_parent(decoder);
}

// The encodings the audio sink takes as they are: a sink for a digital output (pulsesink on a
// sink that lists "ac3-iec61937" ...) says so in its caps once it is ready.
std::vector<std::string> FilterGraph::encodingsTheSinkTakes() {
  std::vector<std::string> taken;
  GstElement* sink = makeAudioSink();
  if (!sink) return taken;
  gst_object_ref_sink(sink);
  if (gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
    g_autoptr(GstPad) pad = gst_element_get_static_pad(sink, "sink");
    g_autoptr(GstCaps) caps = pad ? gst_pad_query_caps(pad, nullptr) : nullptr;
    for (const Encoding& e : kEncodings) {
      g_autoptr(GstCaps) wanted = gst_caps_from_string(e.caps);
      if (caps && !gst_caps_is_any(caps) && gst_caps_can_intersect(caps, wanted))
        taken.emplace_back(e.caps);
    }
  }
  gst_element_set_state(sink, GST_STATE_NULL);
  gst_object_unref(sink);
  return taken;
}

void FilterGraph::preferMemberDecoders(GstElement* decoderBin) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    memberFactories_.clear();
    for (const auto& [name, m] : members_)
      for (const auto& e : m.chain)
        if (GstElementFactory* f = gst_element_get_factory(e.get()))
          memberFactories_.emplace_back(GST_OBJECT_NAME(f));
  }
  g_signal_connect(decoderBin, "autoplug-sort", G_CALLBACK(&FilterGraph::onAutoplugSort), this);
}

// Streaming thread: the bin asks for the order in which to try the factories for a stream.
GValueArray* FilterGraph::onAutoplugSort(GstElement*, GstPad*, GstCaps*, GValueArray* factories,
                                         gpointer self) {
  auto* graph = static_cast<FilterGraph*>(self);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  std::vector<std::string> offered;
  offered.reserve(factories->n_values);
  for (guint i = 0; i < factories->n_values; ++i)
    offered.emplace_back(GST_OBJECT_NAME(g_value_get_object(g_value_array_get_nth(factories, i))));
  std::vector<std::size_t> order;
  {
    std::lock_guard<std::mutex> guard(graph->lock_);
    order = membersFirst(offered, graph->memberFactories_);
  }
  if (order.empty()) return nullptr;  // the bin's own order
  GValueArray* sorted = g_value_array_new(factories->n_values);
  for (std::size_t i : order)
    g_value_array_append(sorted, g_value_array_get_nth(factories, guint(i)));
  G_GNUC_END_IGNORE_DEPRECATIONS
  return sorted;
}

void FilterGraph::onRenderPad(GstElement*, GstPad* pad, gpointer self) {
  auto* graph = static_cast<FilterGraph*>(self);
  const std::string media = mediaTypeOf(pad);
  if (const GstPtr<GstElement> head = graph->renderChainFor(media)) {
    g_autoptr(GstPad) sink = gst_element_get_static_pad(head.get(), "sink");
    if (gst_pad_link(pad, sink) == GST_PAD_LINK_OK) return;
  }
  std::lock_guard<std::mutex> guard(graph->lock_);
  swallow(graph->bin(), pad);
}

// The chain a rendered stream of this media type goes into (first stream of each type only):
// a converter, then the attached DSP filter or effect filter, then the attached renderer or
// video window, or a renderer / window of its own. Returns its head.
GstPtr<GstElement> FilterGraph::renderChainFor(const std::string& media) {
  std::lock_guard<std::mutex> guard(lock_);
  if (const Encoding* encoding = encodingOf(media);
      encoding && !renderAudioUsed_ &&
      std::find(passedThrough_.begin(), passedThrough_.end(), media) != passedThrough_.end()) {
    // Passed through: framed by its parser straight into a sink of its own (no DSP, which
    // cannot work on encoded audio).
    renderAudioUsed_ = true;
    GstElement* parser = gst_element_factory_make(encoding->parser, nullptr);
    GstElement* sink = makeAudioSink();
    if (!parser || !sink) {
      if (parser) gst_object_unref(parser);
      if (sink) gst_object_unref(sink);
      return nullptr;
    }
    gst_bin_add_many(bin(), parser, sink, nullptr);
    gst_element_link(parser, sink);
    gst_element_sync_state_with_parent(sink);
    gst_element_sync_state_with_parent(parser);
    return addRef(parser);
  }
  const bool audio = startsWith(media, "audio/x-raw");
  const bool video = startsWith(media, "video/x-raw");
  if ((!audio && !video) || (audio && renderAudioUsed_) || (video && renderVideoUsed_))
    return nullptr;
  (audio ? renderAudioUsed_ : renderVideoUsed_) = true;

  std::vector<GstElement*> chain{
      gst_element_factory_make(audio ? "audioconvert" : "videoconvert", nullptr)};
  gst_bin_add(bin(), chain.front());
  auto append = [&](Member* m) {
    if (!m || m->inPipeline) return false;
    addToPipeline(*m);
    chain.push_back(m->chain.front().get());
    chain.push_back(m->chain.back().get());
    return true;
  };
  append(member(audio ? kDspFilter : kEffectFilter));
  if (!append(member(audio ? kAudioRenderer : kVideoWindow))) {
    std::vector<GstElement*> own;
    if (audio) {
      own = {gst_element_factory_make("audioconvert", nullptr),
             gst_element_factory_make("audioresample", nullptr), makeAudioSink()};
    } else {
      own = {gst_element_factory_make("videoconvert", nullptr), makeVideoSink(frames_)};
    }
    for (GstElement* e : own) gst_bin_add(bin(), e);
    for (std::size_t i = 0; i + 1 < own.size(); ++i) gst_element_link(own[i], own[i + 1]);
    for (GstElement* e : own) gst_element_sync_state_with_parent(e);
    chain.push_back(own.front());
    chain.push_back(own.back());
  }
  // chain holds (head, [in, out]...) pairs after the head; link out -> next in, converting
  // where a member does not take the stream as it comes.
  GstElement* last = chain.front();
  for (std::size_t i = 1; i + 1 < chain.size(); i += 2) {
    if (!gst_element_link(last, chain[i])) {
      GstElement* conv = gst_element_factory_make(audio ? "audioconvert" : "videoconvert", nullptr);
      gst_bin_add(bin(), conv);
      gst_element_link(last, conv);
      gst_element_link(conv, chain[i]);
      gst_element_sync_state_with_parent(conv);
    }
    last = chain[i + 1];
  }
  if (video && pictureFrames_ > 0) {
    // A picture is one frame: shown again and again for the picture time, then the stream
    // ends as a clip's would.
    GstElement* freeze = gst_element_factory_make("imagefreeze", nullptr);
    if (freeze) {
      g_object_set(freeze, "num-buffers", pictureFrames_, nullptr);
      gst_bin_add(bin(), freeze);
      gst_element_link(freeze, chain.front());
      gst_element_sync_state_with_parent(chain.front());
      gst_element_sync_state_with_parent(freeze);
      return addRef(freeze);
    }
  }
  gst_element_sync_state_with_parent(chain.front());
  return addRef(chain.front());
}

}  // namespace kv::playback
