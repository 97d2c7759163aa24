#pragma once
// The player's one filter graph: a GstPipeline whose members are held by name (see
// NamedFilters.h). Members are attached (listed), created when the graph is activated, and
// join the pipeline when a connection or a render uses them: an unconnected GStreamer source
// or sink would stall or fail the state change, so members nobody connects stay out.
//
// connectPins links the named pads; when they do not link directly it puts converters or a
// decoder bin between them. Pads a demultiplexer adds while reading are looked up by a short
// look-ahead run of the same element on the same file, so the answer is known at once; the
// real pad is linked when it appears. Added pads nobody asked for end in a fakesink so the
// demultiplexer keeps going.
//
// Bus messages reach the UI thread as queued calls; the signals below fire there.
//
// DVD mode: the DVD graph builder renders the disc into the pipeline with the video window and
// the audio renderer as its renderers; spliceDsp and spliceEffectFilter then splice the DSP
// filter and the effect filter in front of them. The navigator's events are held until the
// picture shows their position (EventPacer) and then emitted on the UI thread.

#include "dvd/DvdEvents.h"
#include "dvd/DvdGraph.h"
#include "dvd/EventPacer.h"
#include "playback/GstLinks.h"
#include "playback/GstPtr.h"
#include "playback/PlaybackEngine.h"
#include "playback/ProgressWatch.h"
#include "playback/VideoWindow.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <gst/gst.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTimer;

namespace kv::playback {

struct NamedFilterDef;

// How connectPins ended.
enum class ConnectResult {
  Connected,
  MissingMember,  // no member of that name, or source and destination are the same one
  MissingPin,     // the member has no such pin, the pin points the other way, or no such pad
  NoSuchStream,   // no file loaded, or the file has no stream that fits the pin
  PadTaken,       // a pad is linked already, or promised to an earlier connection
  NotLinkable,    // the pads do not link, not even through converters or a decoder bin
};

// The transport's navigator commands, passed to the DVD source's navigator.
class DvdNavigatorBridge final : public DvdNavigatorControl {
 public:
  void setNavigator(kv::dvd::INavigator* navigator) { nav_ = navigator; }
  kv::dvd::INavigator* navigator() const { return nav_; }
  void playForwards(double rate) override;
  void playBackwards(double rate) override;
  void playAtTime(const DvdTimeCode& time, DvdCommandFlag flag) override;
  void playChapter(int chapter, DvdCommandFlag flag) override;

 private:
  kv::dvd::INavigator* nav_ = nullptr;
};

class FilterGraph : public QObject, public PlaybackEngine {
  Q_OBJECT
 public:
  enum class Mode { Normal, Dvd };

  explicit FilterGraph(QObject* parent = nullptr);
  ~FilterGraph() override;

  void setMode(Mode mode) { mode_ = mode; }
  Mode mode() const { return mode_; }

  // Named members.
  void attach(std::string_view name);
  void detach(std::string_view name);
  bool isAttached(std::string_view name) const;
  // Creates every attached member that is not created yet; absent when no factory exists.
  void activate();
  bool isPresent(std::string_view name) const;
  // The member takes part in the running pipeline.
  bool isInPipeline(std::string_view name) const;
  // The element a present member begins with (the effect filter's, for its interfaces; for the
  // DSP filter its own element, after the converter in front of it); null when absent.
  GstElement* elementOf(std::string_view name) const;
  // The factory a present member was made from ("" when absent).
  QString factoryOf(std::string_view name) const;
  // The elements of the pipeline (inside bins too, bins themselves left out) whose factory's
  // class names every word of `classWords` ("Decoder"; "Sink", "Audio"), by the factory's long
  // name, each once; empty without a pipeline.
  QStringList elementsOfClass(std::initializer_list<const char*> classWords) const;
  // Detaches every named member but the effect filter and the video window, in fixed order.
  void detachNamedMembers();

  ConnectResult connectPins(std::string_view source, std::string_view sourcePin,
                            std::string_view destinationPin, std::string_view destination);
  // Points a reading member at a file; false when the member is absent or the file unreadable.
  bool load(std::string_view source, const QString& path);
  // Lets the decoder bin build the graph for a file, with the attached DSP filter, effect
  // filter, audio renderer and video window in its chains. `wholeFile`: a picture, read in one
  // piece.
  bool render(const QString& path, bool wholeFile = false);
  // How long a picture (a whole-file render) shows, in seconds; applies from the next render.
  void setPictureSeconds(int seconds) { pictureSeconds_ = seconds > 0 ? seconds : 1; }
  // Renders track `track` (1-based) of a Video CD or Super Video CD image (its .cue sheet), read
  // sector by sector by kvvcdsrc.
  bool renderImageTrack(const QString& sheet, int track);
  // AC-3 and DTS streams of a render go undecoded to the audio sink where it takes them (a
  // digital output); applies from the next render.
  void setEncodedAudioPassthrough(bool on) { passthrough_ = on; }
  // The encoded formats the last render passes through ("audio/x-ac3" ...), empty: none.
  const std::vector<std::string>& passedThrough() const { return passedThrough_; }
  // Starts the graph; false when it cannot reach playing (no stream, no decoder, bad file).
  bool runGraph();
  // Work for the window thread while the next graph prerolls, instead of waiting idle (a
  // scripted run shows and paints its windows meanwhile). Done once, by the next runGraph that
  // has to wait for its graph; the graph's bus messages are held until the work is over.
  void setWorkWhilePrerolling(std::function<void()> work) { prerollWork_ = std::move(work); }
  // Stops the graph, removes every element and forgets the created members (not the list).
  void clear();
  // Points a CD reader member at an audio CD (drive node or .cue image) and a 1-based track;
  // false when the member is absent or the disc cannot be read.
  bool loadTrack(std::string_view source, const QString& device, int track);

  // DVD mode. Renders the DVD volume at `path` with the video window and the audio renderer as
  // the builder's renderers.
  kv::dvd::RenderResult renderDvd(const QString& path, unsigned flags);
  // The player's DVD region (1-8) a disc must allow; 0 checks nothing. Applies to the next
  // renderDvd.
  void setDvdRegion(int region) { dvdRegion_ = region; }
  // Splice the DSP filter in front of the audio renderer, and the effect filter in front of the
  // video window's converter (the mixer of a DVD graph). Nothing happens without the renderer.
  void spliceDsp();
  void spliceEffectFilter();
  // The DVD source's navigator while a DVD graph exists, else nullptr.
  kv::dvd::INavigator* dvdNavigator() const { return dvdBridge_.navigator(); }

  // PlaybackEngine
  bool graphActive() const override { return active_; }
  bool graphRunning() const override;
  void run() override { runGraph(); }
  void pause() override;
  void stopAndClear() override;
  bool frameStep() override;
  std::optional<std::int64_t> durationNs() const override;
  std::optional<std::int64_t> positionNs() const override;
  void seekNs(std::int64_t target) override;
  void setSpeedPermille(int permille) override;
  DvdNavigatorControl* navigator() override {
    return dvdBridge_.navigator() ? &dvdBridge_ : nullptr;
  }

  FrameStore& frames() { return frames_; }
  GstElement* pipeline() const { return pipeline_.get(); }

  // The picture controls (brightness -1 .. 1, contrast and saturation 0 .. 2, hue -1 .. 1, as
  // videobalance takes them; applied by kvcolourbalance in front of the effect filter) and the
  // effect filter's vertical flip. They hold for the graph that plays and for every graph built
  // later.
  struct ColourBalance {
    double brightness = 0, contrast = 1, saturation = 1, hue = 0;
    bool operator==(const ColourBalance&) const = default;
  };
  void setColourBalance(const ColourBalance& balance);
  const ColourBalance& colourBalance() const { return balance_; }
  void setVerticalFlip(bool flip);
  bool verticalFlip() const { return flip_; }

  // The latest 40 ms of audio before the DSP chain, interleaved float, with its channel count;
  // none while the chain is not playing.
  struct AudioTap {
    std::vector<float> samples;
    int channels = 0;
  };
  std::optional<AudioTap> audioTap() const;
  double rate() const { return rate_; }

 signals:
  void graphComplete();                  // end of stream
  void graphError(const QString& text);  // an element failed
  void frameStepped();
  void dvdEvent(const kv::dvd::DvdEvent& event);  // when the picture shows its position

 private:
  struct Member {
    const NamedFilterDef* def = nullptr;
    std::vector<GstPtr<GstElement>> chain;  // data enters front, leaves back
    std::size_t main = 0;                   // the member's own element in `chain`
    QString factory;
    bool inPipeline = false;
  };
  // Where a pad that appears later goes: straight to `target`, or through a decoder bin.
  struct PendingLink {
    GstElement* element;
    std::string padName;
    GstPtr<GstPad> target;
  };

  Member* member(std::string_view name);
  const Member* member(std::string_view name) const;
  GstBin* bin() const { return GST_BIN(pipeline_.get()); }
  bool createMember(std::string_view name, Member& m);
  void addToPipeline(Member& m);
  GstPtr<GstPad> fixedPad(Member& m, std::string_view pad, bool input);
  ConnectResult connectPads(GstPad* src, GstPad* sink);
  ConnectResult connectAddedPad(Member& src, const struct PinDef& pin, GstPad* sink);
  void preferDecoderFor(Member& src, const struct PinDef& pin, Member& dst);
  std::vector<AddedPad> lookAhead(GstElement* element, int program);
  GstPtr<GstPad> bridgeToSink(const std::string& caps, GstPad* sink);

  static void onPadAdded(GstElement* element, GstPad* pad, gpointer self);
  static void onRenderPad(GstElement* element, GstPad* pad, gpointer self);
  static void onBridgePad(GstElement* element, GstPad* pad, gpointer target);
  static GValueArray* onAutoplugSort(GstElement* bin, GstPad* pad, GstCaps* caps,
                                     GValueArray* factories, gpointer self);
  // A decoder bin of this graph offers the members' own factories first.
  void preferMemberDecoders(GstElement* decoderBin);
  static GstBusSyncReply onBusSync(GstBus* bus, GstMessage* message, gpointer self);
  // Runs what the bus brought for graph `generation`, held while work runs during a preroll,
  // dropped when that graph is gone.
  void fromBus(unsigned generation, std::function<void()> delivery);
  void handleBusMessage(GstMessage* message);
  void workWhilePrerolling();
  void linkAddedPad(GstElement* element, GstPad* pad);
  GstPtr<GstElement> renderChainFor(const std::string& media);
  // The common tail of the renders: `decoder` (a decoder bin, in the pipeline) feeds the chains.
  void renderThrough(GstElement* decoder, bool encodedMayPass);
  std::vector<std::string> encodingsTheSinkTakes();
  void completeRendererChain(Member* m);
  bool spliceInFront(Member& downstream, std::string_view inserted);
  void takeDvdEvent(const kv::dvd::DvdEvent& event);
  void releaseDvdEvents(bool all);
  void forgetDvd();

  void applyPictureControls();

  Mode mode_ = Mode::Normal;
  ColourBalance balance_;
  bool flip_ = false;
  GstPtr<GstElement> pipeline_;
  std::vector<std::string> attached_;
  std::map<std::string, Member, std::less<>> members_;
  bool active_ = false;
  bool playing_ = false;
  double rate_ = 1.0;
  QString loadedPath_;
  FrameStore frames_;
  DvdNavigatorBridge dvdBridge_;
  int dvdRegion_ = 0;
  kv::dvd::EventPacer dvdPacer_;
  QTimer* dvdPaceTimer_ = nullptr;
  // A running graph that stops moving fails instead of playing on forever (not on a DVD,
  // whose menus and stills stand still on purpose).
  QTimer* progressTimer_ = nullptr;
  ProgressWatch progress_{kStallSeconds};
  static constexpr int kStallSeconds = 5;
  void watchProgress();
  // The message for an end of stream that came well before the file's length; empty when the
  // end is where it should be.
  QString earlyEndMessage() const;
  // Bumped by clear(): bus messages of an earlier graph are dropped.
  std::atomic<unsigned> generation_{0};
  std::function<void()> prerollWork_;
  bool holdingBus_ = false;
  std::vector<std::pair<unsigned, std::function<void()>>> heldBus_;

  // Shared with the streaming threads that add pads.
  mutable std::mutex lock_;
  std::vector<PendingLink> pending_;
  bool renderAudioUsed_ = false;
  bool passthrough_ = false;
  std::vector<std::string> passedThrough_;  // set by render, read by the streaming threads
  bool renderVideoUsed_ = false;
  int pictureSeconds_ = 5;
  // The last render's length is only an estimate (streaming threads set it).
  std::atomic<bool> lengthEstimated_{false};
  bool rendered_ = false;  // the graph plays a rendered file
  int pictureFrames_ = 0;  // of the picture the last render shows; 0: not a picture
  std::map<std::string, std::vector<AddedPad>> lookAheadCache_;
  std::map<GstElement*, int> chosenProgram_;  // the program a connection set on a demultiplexer
  std::vector<std::string> memberFactories_;  // of the members when a decoder bin was added
};

}  // namespace kv::playback
