// Media files of every group start through their recipe on real pipelines and play to the end.
#include "GraphTestSupport.h"
#include "MediaFixtures.h"
#include "PipelineQueries.h"
#include "TransportFixture.h"

#include "playback/GraphRecipes.h"
#include "playback/MediaStarter.h"
#include "playback/NamedFilters.h"
#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QThread>

namespace kv::playback::test {
namespace {

namespace keys = kv::settings::keys;

class StartPlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ensureApp();
    loadCodecFolder();
  }
};

TEST_F(StartPlayTest, RecipesNameOnlyKnownMembersAndPins) {
  for (const GraphRecipe& recipe : graphRecipes()) {
    SCOPED_TRACE(media::mediaGroupName(recipe.group));
    for (std::string_view name : recipe.attach) EXPECT_NE(findNamedFilter(name), nullptr) << name;
    for (std::string_view name : recipe.attachForVob)
      EXPECT_NE(findNamedFilter(name), nullptr) << name;
    for (const PinStep& step : recipe.steps) {
      const NamedFilterDef* from = findNamedFilter(step.from);
      const NamedFilterDef* to = findNamedFilter(step.to);
      ASSERT_TRUE(from && to) << step.from << " -> " << step.to;
      for (std::string_view pin : step.fromPins) {
        if (pin.empty()) continue;
        const PinDef* p = findPin(*from, pin);
        ASSERT_NE(p, nullptr) << step.from << " " << pin;
        EXPECT_EQ(p->direction, PadDirection::Out);
      }
      const PinDef* in = findPin(*to, step.toPin);
      ASSERT_NE(in, nullptr) << step.to << " " << step.toPin;
      EXPECT_EQ(in->direction, PadDirection::In);
    }
  }
  for (std::string_view name : filterClearOrder())
    EXPECT_NE(findNamedFilter(name), nullptr) << name;
}

struct Rig {
  PlayerState state;
  PlayerStateMachine machine{state};
  FilterGraph graph;
  RecordingTimers timers;
  MediaStarter starter{machine, graph, timers};
  bool ended = false;
  bool onUiThread = true;
  QString error;
  Rig() {
    QObject::connect(&graph, &FilterGraph::graphComplete, [this] {
      ended = true;
      onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    QObject::connect(&graph, &FilterGraph::graphError, [this](const QString& e) { error = e; });
  }
  void start(const QString& path) {
    state.sourceKind = SourceKind::MediaFile;
    state.mediaPath = path;
    starter.start(state.driveIndex);
  }
};

struct PlayCase {
  const char* file;
  const char* group;
  const char* recipe;
  bool fallback;
  bool hasVideo;
  bool throughDsp;
  bool showsFrames;
  bool throughEffectFilter;
};

TEST_F(StartPlayTest, EveryGroupPlaysToTheEnd) {
  const PlayCase cases[] = {
      {"clip.mkv", "mgMatroska", "render", false, true, true, true, true},
      {"tone.mka", "mgMatroska", "render", false, false, true, false, false},
      {"clip.mp4", "mgAviMp4", "render", false, true, true, true, true},
      {"clip.mpg", "mgMpegProgram", "render", false, true, true, true, true},
      {"song.wma", "mgWindowsMedia", "pins", true, true, true, false, false},
      {"clip.wmv", "mgWindowsMedia", "pins", false, true, true, true, true},
      {"tone.ogg", "mgOgg", "pins", false, false, false, false, false},
      {"tone.mp3", "mgMpegAudio", "pins", false, false, true, false, false},
      {"tone.ac3", "mgAc3", "pins", false, false, true, false, false},
      {"tone.wav", "mgPlainAudio", "render", false, false, true, false, false},
      {"prog3.ts", "mgTransportStream", "pins", false, true, true, true, true},
      {"picture.bmp", "mgPicture", "render", false, false, false, true, false},
      {"picture.png", "mgOther", "render", false, true, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = mediaFixture(QString::fromLatin1(c.file));
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg could not make the fixture";
    kv::settings::write(keys::options::RecentFile, QString());
    Rig rig;
    rig.start(path);
    const StartReport& r = rig.starter.lastReport();
    EXPECT_EQ(r.mediaGroup, QLatin1String(c.group));
    EXPECT_EQ(r.recipe, QLatin1String(c.recipe));
    EXPECT_EQ(r.fallbackUsed, c.fallback);
    ASSERT_TRUE(r.runSucceeded) << rig.error.toStdString();
    EXPECT_EQ(rig.state.playState, PlayState::Playing);
    EXPECT_EQ(rig.state.hasVideo, c.hasVideo);
    EXPECT_TRUE(rig.state.inMainTitle);
    EXPECT_EQ(rig.state.osdText, QStringLiteral("Play Media Files"));
    EXPECT_EQ(kv::settings::read(keys::options::RecentFile), path);
    EXPECT_EQ(rig.graph.isInPipeline(kDspFilter), c.throughDsp);
    EXPECT_EQ(rig.graph.isInPipeline(kEffectFilter), c.throughEffectFilter);
    EXPECT_TRUE(spinUntil([&] { return rig.ended || !rig.error.isEmpty(); }, 20000));
    EXPECT_TRUE(rig.ended) << rig.error.toStdString();
    EXPECT_TRUE(rig.onUiThread) << "graph events arrive on the UI thread";
    EXPECT_EQ(rig.graph.frames().frameCount() > 0, c.showsFrames);
    // The size in use: the picture's, or 320 x 280 for a "video" source without a picture.
    if (c.hasVideo) {
      EXPECT_EQ(rig.state.videoWidth, c.showsFrames ? 160 : 320);
      EXPECT_EQ(rig.state.videoHeight, c.showsFrames ? 120 : 280);
    }
  }
}

// The Matroska recipe attaches the MPEG-2 video decoder (mpeg2dec, ranked below libav's) and
// then renders: the decoder bin takes the attached member's factory, not the best ranked one.
TEST_F(StartPlayTest, RenderDecodesWithTheDecodersTheRecipeAttached) {
  GstElementFactory* attached = gst_element_factory_find("mpeg2dec");
  GstElementFactory* ranked = gst_element_factory_find("avdec_mpeg2video");
  if (!attached || !ranked) GTEST_SKIP() << "needs both MPEG-2 video decoders";
  ASSERT_GT(gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(ranked)),
            gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(attached)))
      << "the attached decoder must not be the best ranked one for this test to mean anything";
  gst_object_unref(attached);
  gst_object_unref(ranked);

  const QString path = mediaFixture(QStringLiteral("mpeg2.mkv"));
  ASSERT_FALSE(path.isEmpty());
  Rig rig;
  rig.start(path);
  ASSERT_TRUE(rig.starter.lastReport().runSucceeded) << rig.error.toStdString();
  EXPECT_EQ(rig.graph.factoryOf("Video_Decoder"), QStringLiteral("mpeg2dec"));
  EXPECT_EQ(countByFactory(rig.graph.pipeline(), "mpeg2dec"), 1);
  EXPECT_EQ(countByFactory(rig.graph.pipeline(), "avdec_mpeg2video"), 0);
  EXPECT_EQ(countByFactory(rig.graph.pipeline(),
                           rig.graph.factoryOf("Audio_Decoder").toLatin1().constData()),
            1);
  EXPECT_TRUE(spinUntil([&] { return rig.ended || !rig.error.isEmpty(); }, 20000));
  EXPECT_TRUE(rig.ended) << rig.error.toStdString();
  EXPECT_GT(rig.graph.frames().frameCount(), 0);

  // Without the member in the graph the bin goes by rank again.
  FilterGraph plain;
  plain.attach(kVideoWindow);
  plain.activate();
  ASSERT_TRUE(plain.render(path));
  ASSERT_TRUE(plain.runGraph());
  EXPECT_EQ(countByFactory(plain.pipeline(), "avdec_mpeg2video"), 1);
  EXPECT_EQ(countByFactory(plain.pipeline(), "mpeg2dec"), 0);
}

TEST_F(StartPlayTest, TransportStreamFindsItsVideoInTheFourthProgram) {
  const QString path = mediaFixture(QStringLiteral("prog3.ts"));
  ASSERT_FALSE(path.isEmpty());
  FilterGraph graph;
  for (const char* name : {"FileSource", "Mpeg2_Dem", "Video_Decoder", "Audio_Decoder", "Line21"})
    graph.attach(name);
  graph.activate();
  EXPECT_FALSE(graph.isPresent("Line21"));
  ASSERT_TRUE(graph.load("FileSource", path));
  EXPECT_EQ(graph.connectPins("FileSource", "Output", "Input", "Mpeg2_Dem"),
            ConnectResult::Connected);
  for (int program = 0; program < 5; ++program) {
    const std::string pin = "Video (ID 224 @ Prog# " + std::to_string(program) + ")";
    EXPECT_EQ(graph.connectPins("Mpeg2_Dem", pin, "Video In", "Video_Decoder") ==
                  ConnectResult::Connected,
              program == 3)
        << program;
  }
  // The same pin twice, an absent member, a pin of the wrong direction, an unknown pin.
  EXPECT_NE(graph.connectPins("Mpeg2_Dem", "Video (ID 224 @ Prog# 3)", "Video In", "Video_Decoder"),
            ConnectResult::Connected);
  EXPECT_NE(graph.connectPins("Video_Decoder", "Video Out", "In", "Line21"),
            ConnectResult::Connected);
  EXPECT_NE(graph.connectPins("Video_Decoder", "Video In", "In", "Audio_Decoder"),
            ConnectResult::Connected);
  EXPECT_NE(graph.connectPins("Mpeg2_Dem", "Subpicture", "In", "Audio_Decoder"),
            ConnectResult::Connected);
  EXPECT_FALSE(graph.isInPipeline("Audio_Decoder")) << "failed connections leave no member behind";
}

// Every way a connection ends, on real members and files. The steps of a graph run in order.
TEST_F(StartPlayTest, ConnectPinsSaysHowAConnectionEnded) {
  using R = ConnectResult;
  struct Step {
    std::string_view source, sourcePin, destinationPin, destination;
    R expected;
    const char* what;
  };
  struct Graph {
    const char* file;  // loaded into `reader` first; null: nothing loaded
    std::string_view reader;
    std::vector<std::string_view> members;
    std::vector<Step> steps;
  };
  const std::string_view prog3Video = "Video (ID 224 @ Prog# 3)";
  const Graph graphs[] = {
      {nullptr,
       "FileSource",
       {"FileSource", "Mpeg2_Dem", "Video_Decoder"},
       {{"Mpeg2_Dem", prog3Video, "Video In", "Video_Decoder", R::NoSuchStream, "no file"}}},
      {"prog3.ts",
       "FileSource",
       {"FileSource", "Mpeg2_Dem", "Video_Decoder", "Audio_Decoder", "Line21"},
       {{"FileSource", "Output", "Input", "Mpeg2_Dem", R::Connected, "fixed pads"},
        {"FileSource", "Output", "Input", "Mpeg2_Dem", R::PadTaken, "fixed pads linked"},
        {"Mpeg2_Dem", "Video (ID 224 @ Prog# 0)", "Video In", "Video_Decoder", R::NoSuchStream,
         "a program the file lacks"},
        {"Mpeg2_Dem", prog3Video, "Video In", "Video_Decoder", R::Connected, "an added pad"},
        {"Mpeg2_Dem", prog3Video, "Video In", "Video_Decoder", R::PadTaken, "promised pad"},
        {"Video_Decoder", "Video Out", "In", "Line21", R::MissingMember, "absent member"},
        {"Nobody", "Out", "In", "Audio_Decoder", R::MissingMember, "unknown member"},
        {"Audio_Decoder", "Out", "In", "Audio_Decoder", R::MissingMember, "itself"},
        {"Video_Decoder", "Video In", "In", "Audio_Decoder", R::MissingPin, "an input as output"},
        {"Mpeg2_Dem", "Subpicture", "In", "Audio_Decoder", R::MissingPin, "unknown pin"}}},
      {"song.wma",
       "WMSource",
       {"WMSource", kDspFilter, "Video_Decoder"},
       {{"WMSource", "Raw Audio 0", "Video In", "Video_Decoder", R::NotLinkable,
         "coded audio into a video decoder"},
        {kDspFilter, "Out", "Video In", "Video_Decoder", R::NotLinkable,
         "raw audio into a video decoder"}}},
  };
  for (const Graph& g : graphs) {
    SCOPED_TRACE(g.file ? g.file : "nothing loaded");
    FilterGraph graph;
    for (std::string_view name : g.members) graph.attach(name);
    graph.activate();
    if (g.file) {
      const QString path = mediaFixture(QString::fromLatin1(g.file));
      ASSERT_FALSE(path.isEmpty());
      ASSERT_TRUE(graph.load(g.reader, path));
    }
    for (const Step& s : g.steps)
      EXPECT_EQ(graph.connectPins(s.source, s.sourcePin, s.destinationPin, s.destination),
                s.expected)
          << s.what;
  }
}

TEST_F(StartPlayTest, ConnectPinPutsADecoderBetweenACodedStreamAndARawInput) {
  const QString path = mediaFixture(QStringLiteral("song.wma"));
  ASSERT_FALSE(path.isEmpty());
  FilterGraph graph;
  bool ended = false;
  QObject::connect(&graph, &FilterGraph::graphComplete, [&] { ended = true; });
  for (std::string_view name : {std::string_view("WMSource"), kDspFilter, kAudioRenderer})
    graph.attach(name);
  graph.activate();
  ASSERT_TRUE(graph.load("WMSource", path));
  EXPECT_NE(graph.connectPins("WMSource", "Raw Video 1", "In", kDspFilter),
            ConnectResult::Connected)
      << "no video in the file";
  EXPECT_EQ(graph.connectPins("WMSource", "Raw Audio 0", "In", kDspFilter),
            ConnectResult::Connected);
  EXPECT_EQ(graph.connectPins(kDspFilter, "Out", "Audio Input pin (rendered)", kAudioRenderer),
            ConnectResult::Connected);
  ASSERT_TRUE(graph.runGraph());
  EXPECT_TRUE(spinUntil([&] { return ended; }, 10000));
  const auto position = graph.positionNs();
  ASSERT_TRUE(position);
  EXPECT_GT(*position, 1'500'000'000) << "the whole file went through the DSP filter";
}

// What the window thread does while a graph prerolls runs once, inside the start, and the graph's
// messages (here its end: the clip plays out meanwhile) wait until the start is over.
TEST_F(StartPlayTest, WorkWhilePrerollingRunsOnceAndHoldsTheGraphsMessages) {
  const QString path = mediaFixture(QStringLiteral("clip.mkv"));
  ASSERT_FALSE(path.isEmpty());
  FilterGraph graph;
  int ends = 0;
  QObject::connect(&graph, &FilterGraph::graphComplete, [&] { ++ends; });
  graph.attach(kVideoWindow);
  graph.activate();
  ASSERT_TRUE(graph.render(path));
  int works = 0;
  int endsDuringWork = -1;
  graph.setWorkWhilePrerolling([&] {
    ++works;
    // Long enough for the whole clip to go through unsynchronised sinks.
    spinUntil([&] { return graph.frames().frameCount() >= 48; }, 10000);
    spinFor(300);
    endsDuringWork = ends;
  });
  ASSERT_TRUE(graph.runGraph());
  EXPECT_EQ(works, 1);
  EXPECT_EQ(endsDuringWork, 0) << "the end was delivered in the middle of the start";
  EXPECT_TRUE(spinUntil([&] { return ends == 1; }, 5000));
  graph.pause();
  ASSERT_TRUE(graph.runGraph());
  EXPECT_EQ(works, 1) << "the work is done once";
}

TEST_F(StartPlayTest, MissingOrDamagedFilesDoNotPlayButAreRemembered) {
  const QString folder = ::kv::test::makeTempFolder(QStringLiteral("bad"));
  const QString garbage = folder + QStringLiteral("/noise.mkv");
  QByteArray noise(64 * 1024, '\0');
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) >> 3);
  ASSERT_TRUE(::kv::test::writeFile(garbage, noise));
  const QString truncated = folder + QStringLiteral("/cut.mp4");
  const QByteArray whole = ::kv::test::readFile(mediaFixture(QStringLiteral("clip.mp4")));
  ASSERT_TRUE(::kv::test::writeFile(truncated, whole.left(whole.size() / 3)));

  for (const QString& path : {folder + QStringLiteral("/missing.ac3"),
                              folder + QStringLiteral("/missing.mkv"), garbage}) {
    SCOPED_TRACE(path.toStdString());
    Rig rig;
    rig.start(path);
    EXPECT_EQ(rig.state.playState, PlayState::Stopped);
    EXPECT_FALSE(rig.starter.lastReport().runSucceeded);
    EXPECT_EQ(kv::settings::read(keys::options::RecentFile), path);
  }
  // A cut file plays what it has and ends, or fails; it never hangs.
  Rig rig;
  rig.start(truncated);
  if (rig.starter.lastReport().runSucceeded)
    EXPECT_TRUE(spinUntil([&] { return rig.ended || !rig.error.isEmpty(); }, 20000));
}

}  // namespace
}  // namespace kv::playback::test
