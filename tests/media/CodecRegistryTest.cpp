// Codec and filter registration over the real GStreamer registry.
#include "media/CodecRegistry.h"
#include "platform/Folders.h"
#include "settings/LineList.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <gst/gst.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace kv::media {
namespace {

// Each text is read as base-16 digits into a 32-bit value, with letters in either case; "008000FF"
// traces to 0x008000FF = 8388863.
TEST(ParseHex, MeritTexts) {
  const struct {
    const char* text;
    std::uint32_t value;
  } cases[] = {
      {"008000FF", 8388863},
      {"00600001", 6291457},
      {"ff", 255},
      {"fF", 255},
      {"0x10", 16},  // "x" is no hex digit and counts as 0
      {"G1", 1},
      {"", 0},
      {"FFFFFFFF", 0xFFFFFFFFu},
      {"100000000", 0},  // a ninth digit wraps as the 32-bit value does
  };
  for (const auto& c : cases) EXPECT_EQ(parseHex(QString::fromLatin1(c.text)), c.value) << c.text;
}

// The expected ranks are the merit divided by 0x8000 and rounded up: 0x600000 gives exactly 192,
// 0x600001 leaves a remainder and gives 193, 0x7FFFFF rounds up to 256 and 0xFFFFFFFF to 131072.
TEST(MeritToRank, AnchorsAndNeighbours) {
  const struct {
    std::uint32_t merit;
    unsigned rank;
  } cases[] = {
      {0, GST_RANK_NONE},
      {0x200000, GST_RANK_MARGINAL},
      {0x400000, GST_RANK_SECONDARY},
      {0x600000, 192},
      {0x600001, 193},
      {0x800000, GST_RANK_PRIMARY},
      {0x8000FF, GST_RANK_PRIMARY + 1},
      {0x7FFFFF, GST_RANK_PRIMARY},
      {0xFFFFFFFF, 131072},
  };
  for (const auto& c : cases) EXPECT_EQ(meritToRank(c.merit), c.rank) << std::hex << c.merit;
}

// Returns ~0u when the registry has no such feature, which keeps "absent" apart from
// GST_RANK_NONE; the looked-up feature's reference is dropped before returning.
unsigned rankOf(const char* factory) {
  GstPluginFeature* f = gst_registry_lookup_feature(gst_registry_get(), factory);
  if (!f) return ~0u;
  const unsigned rank = gst_plugin_feature_get_rank(f);
  gst_object_unref(f);
  return rank;
}

// Collects every log line while alive.
class LogCapture {
 public:
  // Qt message handlers are plain function pointers with no user data, so captured text goes into
  // the static list; the handler that was installed before is kept and put back by the destructor.
  LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  static QStringList lines;

 private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& msg) { lines << msg; }
  QtMessageHandler previous_;
};
// The constructor does not clear the list, so each user clears it after installing a capture.
QStringList LogCapture::lines;

class Registration : public ::testing::Test {
 protected:
  // gst_init runs once for the suite, before any test reads or changes the registry.
  static void SetUpTestSuite() { gst_init(nullptr, nullptr); }
  // Each call makes a new empty folder, so the registry's codec folder holds no plugins of its
  // own.
  QString emptyFolder() { return kv::test::makeTempFolder(QStringLiteral("codecs")); }
};

TEST_F(Registration, RanksRaisedForTheRunAndRestoredAtExit) {
  const char* watched[] = {"mpeg2dec", "a52dec", "avdec_mpeg2video", "kveffectfilter"};
  unsigned before[4];
  // Originals are read before any registration; a factory that is not installed records ~0u and
  // must still read ~0u at the end.
  for (int i = 0; i < 4; ++i) before[i] = rankOf(watched[i]);
  // Only mpeg2dec and avdec_mpeg2video must exist; a52dec and the effect filter may be absent
  // here.
  ASSERT_NE(before[0], ~0u);
  ASSERT_NE(before[2], ~0u);

  CodecRegistry registry(emptyFolder());
  registry.registerCodecs();
  // With the default tables, mpeg2dec and a52dec end one above GST_RANK_PRIMARY, 257, while
  // avdec_mpeg2video drops to GST_RANK_NONE.
  EXPECT_EQ(rankOf("mpeg2dec"), GST_RANK_PRIMARY + 1u);
  EXPECT_EQ(rankOf("a52dec"), GST_RANK_PRIMARY + 1u);
  EXPECT_EQ(rankOf("avdec_mpeg2video"), unsigned(GST_RANK_NONE));
  EXPECT_TRUE(registry.foreignFilterRegistered());
  // The effect filter is raised when its plugin is there, reported missing otherwise.
  if (before[3] != ~0u)
    EXPECT_EQ(rankOf("kveffectfilter"), 193u);
  else
    EXPECT_EQ(registry.missingFilters(), QStringList{QStringLiteral("kveffectfilter")});
  // Every codec module's plugin is installed here (scripts/packages.txt).
  EXPECT_EQ(registry.missingModules(), QStringList());

  // Registering again keeps the true originals.
  registry.registerCodecs();
  // The second registerCodecs above must not record the already raised ranks as originals, or this
  // restore would leave 257 in place.
  registry.unregisterCodecs();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rankOf(watched[i]), before[i]) << watched[i];
  // Unregistering twice changes nothing.
  registry.unregisterCodecs();
  // The second unregisterCodecs must not apply anything again, so the original rank holds.
  EXPECT_EQ(rankOf("avdec_mpeg2video"), before[2]);
}

TEST_F(Registration, MissingModulesAndFiltersAreLoggedNotFatal) {
  // The second module names a plugin that is not installed; its path is what missingModules
  // reports.
  static constexpr CodecModule modules[] = {
      {"\\KVCodecs\\Dlls\\avi.dll", "avi"},
      {"\\KVCodecs\\Dlls\\Gone.dll", "kvnosuchplugin"},
  };
  // The first entry names a decoder no plugin provides; the second raises a52dec with merit
  // 0x600001, which maps to rank 193.
  static constexpr MeritEntry merits[] = {
      {"Gone Decoder", "{00000000-0000-0000-0000-000000000000}", "\\Gone.ax", "008000FF",
       "kvnosuchdecoder"},
      {"Korvane Audio Decoder", "{72FF5658-FE58-1226-8168-FFA722413141}", "\\KVADE.dll", "00600001",
       "a52dec"},
  };
  const unsigned a52 = rankOf("a52dec");
  // A foreign filter that does not exist, paired with an empty name, leaves
  // foreignFilterRegistered false.
  CodecRegistry registry(emptyFolder(), {QStringLiteral("kvnosuchforeign"), QString()}, modules,
                         merits);
  {
    // The capture lives only in this block, so the previous handler is back before the checks
    // below.
    LogCapture log;
    LogCapture::lines.clear();
    registry.registerCodecs();
    // Each missing module and each missing filter is logged exactly once; the whole log is printed
    // on failure.
    EXPECT_TRUE(LogCapture::lines.filter(QStringLiteral("Gone.dll")).size() == 1)
        << LogCapture::lines.join('\n').toStdString();
    EXPECT_TRUE(LogCapture::lines.filter(QStringLiteral("kvnosuchdecoder")).size() == 1);
  }
  EXPECT_EQ(registry.missingModules(), QStringList{QStringLiteral("\\KVCodecs\\Dlls\\Gone.dll")});
  EXPECT_EQ(registry.missingFilters(), QStringList{QStringLiteral("kvnosuchdecoder")});
  EXPECT_FALSE(registry.foreignFilterRegistered());
  EXPECT_EQ(rankOf("a52dec"), 193u);  // the rest of the table still applies
  registry.unregisterCodecs();
  EXPECT_EQ(rankOf("a52dec"), a52);
}

TEST_F(Registration, ForeignFilterStaysWhenWhatItYieldsToIsMissing) {
  // Here avdec_mpeg2video is the foreign filter and what it yields to does not exist, so its rank
  // must stay the same through both registering and unregistering.
  const unsigned before = rankOf("avdec_mpeg2video");
  CodecRegistry registry(emptyFolder(),
                         {QStringLiteral("avdec_mpeg2video"), QStringLiteral("kvnosuchdecoder")});
  registry.registerCodecs();
  EXPECT_FALSE(registry.foreignFilterRegistered());
  EXPECT_EQ(rankOf("avdec_mpeg2video"), before);
  registry.unregisterCodecs();
  EXPECT_EQ(rankOf("avdec_mpeg2video"), before);
}

TEST_F(Registration, PluginsOfTheCodecFolderLoadAndDamagedOnesAreSkipped) {
  const QString folder = emptyFolder();
  // The test plugin is copied in under a libgst name next to 8 KiB of 0x7f bytes that cannot load
  // as a plugin; registration must pass over the broken file and still load the real one.
  ASSERT_TRUE(QFile::copy(QStringLiteral(KV_MEDIA_TEST_PLUGIN),
                          folder + QStringLiteral("/libgstkvmediatest.so")));
  ASSERT_TRUE(
      kv::test::writeFile(folder + QStringLiteral("/libgstbroken.so"), QByteArray(8192, '\x7f')));
  // The filter must be unknown before registration, so finding it afterwards shows it came from
  // the folder.
  ASSERT_EQ(rankOf("kvmediatestfilter"), ~0u);

  static constexpr MeritEntry merits[] = {
      {"Korvane Effect Filter", "{72FF5658-FE58-1226-8168-FFA722413143}", "\\KVEFL.dll", "00600001",
       "kvmediatestfilter"},
  };
  // No foreign filter and no modules, one merit entry: 00600001 maps to rank 193.
  CodecRegistry registry(folder, {}, {}, merits);
  registry.registerCodecs();
  EXPECT_EQ(rankOf("kvmediatestfilter"), 193u);
  // The element really comes from the folder and is created by factory name.
  GstElement* element = gst_element_factory_make("kvmediatestfilter", nullptr);
  ASSERT_NE(element, nullptr);
  gst_object_unref(element);
  EXPECT_EQ(rankOf("kvmediatestfilter"), 193u);  // loading the plugin keeps the raised rank
  registry.unregisterCodecs();
  // The feature was absent before, but once its plugin is loaded it stays in the registry, so
  // unregistering leaves it at GST_RANK_NONE.
  EXPECT_EQ(rankOf("kvmediatestfilter"), unsigned(GST_RANK_NONE));
}

// The decoder decodebin picks for a file, by factory name.
QString videoDecoderFor(const QString& file) {
  // The path goes into the launch string inside quotes; the result is the factory name of the last
  // added element whose class metadata holds "Decoder/Video", or empty if none.
  GstElement* pipeline =
      gst_parse_launch(QStringLiteral("filesrc location=\"%1\" ! decodebin ! fakesink sync=false")
                           .arg(file)
                           .toUtf8()
                           .constData(),
                       nullptr);
  // A launch string that fails to parse yields an empty name.
  if (!pipeline) return {};
  QString decoder;
  g_signal_connect(pipeline, "deep-element-added",
                   G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer data) {
                     GstElementFactory* f = gst_element_get_factory(element);
                     const char* klass =
                         f ? gst_element_factory_get_metadata(f, GST_ELEMENT_METADATA_KLASS)
                           : nullptr;
                     if (klass && strstr(klass, "Decoder/Video"))
                       *static_cast<QString*>(data) = QString::fromUtf8(GST_OBJECT_NAME(f));
                   }),
                   &decoder);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  // Waits up to 20 seconds for end of stream or an error; on timeout msg is null and the decoder
  // seen so far is still returned.
  GstMessage* msg = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                               GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  if (msg) gst_message_unref(msg);
  gst_object_unref(bus);
  // The pipeline is set to NULL state before its last reference is dropped.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return decoder;
}

TEST_F(Registration, AutoplugPicksTheRaisedDecoder) {
  // ffmpeg writes 0.2 s of a 64x48 test pattern at 25 fps, five frames, as MPEG-2 video in an MPEG
  // program stream.
  const QString file = emptyFolder() + QStringLiteral("/clip.mpg");
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=64x48:rate=25:duration=0.2"), QStringLiteral("-c:v"),
                QStringLiteral("mpeg2video"), QStringLiteral("-f"), QStringLiteral("mpeg"), file});
  // A missing ffmpeg or a run longer than 30 seconds fails the test here.
  ASSERT_TRUE(ffmpeg.waitForFinished(30000));
  ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();

  // The system ranks pick avdec_mpeg2video; after registration mpeg2dec at 257 wins over
  // avdec_mpeg2video at GST_RANK_NONE, and unregistering brings the first choice back.
  EXPECT_EQ(videoDecoderFor(file), QStringLiteral("avdec_mpeg2video"));
  CodecRegistry registry(emptyFolder());
  registry.registerCodecs();
  EXPECT_EQ(videoDecoderFor(file), QStringLiteral("mpeg2dec"));
  registry.unregisterCodecs();
  EXPECT_EQ(videoDecoderFor(file), QStringLiteral("avdec_mpeg2video"));
}

TEST(readListFileTypes, UserListFirstThenShippedThenNothing) {
  // The list starts with a stale entry; the exact comparison further down shows the call replaces
  // the contents instead of appending.
  QStringList types{QStringLiteral("stale")};
  readListFileTypes(types);
  EXPECT_TRUE(types.contains(QStringLiteral("*.mp3")));
  EXPECT_TRUE(types.contains(QStringLiteral("*.vob")));

  // A user list in the user data folder takes precedence over the shipped one and comes back
  // exactly, in file order.
  const QString userList =
      kv::platform::joinPath(kv::platform::userDataFolder(), QStringLiteral("ListFileType.ini"));
  ASSERT_TRUE(
      kv::settings::saveLines(userList, {QStringLiteral("*.mkv"), QStringLiteral("*.xyz")}));
  readListFileTypes(types);
  EXPECT_EQ(types, (QStringList{QStringLiteral("*.mkv"), QStringLiteral("*.xyz")}));
  // Removed so the next read, with no user list, has to look under the install root.
  QFile::remove(userList);

  const QString root = kv::platform::installRoot();
  // An empty folder as install root has no shipped list either, so the result is empty; the real
  // root is put back straight after the call.
  kv::platform::setInstallRoot(kv::test::makeTempFolder(QStringLiteral("noroot")));
  readListFileTypes(types);
  kv::platform::setInstallRoot(root);
  EXPECT_TRUE(types.isEmpty());
}

}  // namespace
}  // namespace kv::media
