// DVD folders and discs (folder-backed drives) started through the DVD graph builder, with the
// DSP and effect filters spliced in, on the folders the dvd tests generate with dvdauthor.
#include "DiscRig.h"
#include "MediaFixtures.h"

#include "playback/DvdStartRules.h"
#include "playback/NamedFilters.h"
#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kv::playback::test {

namespace {

namespace keys = kv::settings::keys;
using kv::dvd::Domain;
using kv::dvd::EventType;

// Each test is skipped, not failed, when discC's VIDEO_TS.IFO is absent. No test here checks for
// discA or discB, so they are assumed to exist whenever discC does.
class DvdStartTest : public ::testing::Test {
 protected:
  // Runs once before the first test. The Qt application must exist before a rig spins the event
  // loop, and the plugin folder is scanned into the GStreamer registry only once per process.
  static void SetUpTestSuite() {
    ensureApp();
    loadCodecFolder();
  }
  void SetUp() override {
    if (!QFileInfo::exists(disc("discC/VIDEO_TS/VIDEO_TS.IFO")))
      GTEST_SKIP() << "DVD fixtures were not generated";
  }
};

TEST_F(DvdStartTest, FolderPlaysThroughTheSplicedFiltersAndReportsItsEventsOnTheUiThread) {
  // A known value is stored first, so the check below can show that starting a DVD leaves the
  // recent-file setting untouched.
  kv::settings::write(keys::options::RecentFile, QStringLiteral("/before.mkv"));
  DiscRig rig;
  rig.startDvdFolder(disc("discC/VIDEO_TS/VIDEO_TS.IFO"));
  // The report of the latest start; on this successful render it must carry no failure messages.
  const StartReport& r = rig.starter.lastReport();
  ASSERT_TRUE(r.runSucceeded) << rig.error.toStdString();
  EXPECT_EQ(r.dvdRenderResult, kv::dvd::RenderCode::Rendered);
  EXPECT_TRUE(r.messages.isEmpty());
  EXPECT_EQ(rig.state.playState, PlayState::Playing);
  EXPECT_TRUE(rig.state.hasVideo);
  EXPECT_FALSE(rig.state.nonDvd) << "DVD menu buttons can be hit";
  EXPECT_EQ(rig.graph.mode(), FilterGraph::Mode::Dvd);
  EXPECT_EQ(rig.state.osdText, QStringLiteral("Play DVD"));
  // The exact hooks and their order are asserted, so adding, removing or reordering a start step
  // breaks this expectation.
  EXPECT_EQ(rig.hookCalls, (QStringList{QStringLiteral("label 1"), QStringLiteral("dvd chapters"),
                                        QStringLiteral("bookmarks"), QStringLiteral("timer 12")}));
  EXPECT_EQ(kv::settings::read(keys::options::RecentFile), QStringLiteral("/before.mkv"))
      << "DVDs are not recent files";
  // These are the size and display aspect expected from the fixture disc, read through the DVD
  // path rather than from decoded pictures; the decoded size is checked separately once frames
  // have arrived.
  EXPECT_EQ(rig.state.dvdVideoWidth, 720);
  EXPECT_EQ(rig.state.dvdVideoHeight, 576);
  EXPECT_EQ(rig.state.dvdAspectX, 4);
  EXPECT_EQ(rig.state.dvdAspectY, 3);

  // An ASSERT here because the next line dereferences the navigator.
  ASSERT_NE(rig.graph.dvdNavigator(), nullptr);
  EXPECT_FALSE(rig.graph.dvdNavigator()->audioDuringScan());
  EXPECT_NE(rig.graph.navigator(), nullptr) << "the transport reaches the navigator";
  EXPECT_TRUE(rig.graph.isInPipeline(kDspFilter));
  EXPECT_TRUE(rig.graph.isInPipeline(kEffectFilter));
  // Each spliced filter is looked up by factory name at any depth and must have both its sink and
  // src pads linked.
  for (const char* factory : {"kvdsp", "kveffectfilter"}) {
    GstElement* e = findByFactory(rig.graph.pipeline(), factory);
    ASSERT_NE(e, nullptr) << factory;
    EXPECT_TRUE(linkedThrough(e)) << factory << " sits between the decoder and its renderer";
    // findByFactory hands back its own reference; without this unref each pass of the loop would
    // leak an element.
    gst_object_unref(e);
  }

  // Waits up to 20 s for the disc to reach the Stop domain. It also returns early on an error, so
  // a failing start does not use up the whole timeout.
  EXPECT_TRUE(spinUntil(
      [&] {
        return rig.sawEvent(EventType::DomainChange, -1, -1, Domain::Stop) || !rig.error.isEmpty();
      },
      20000));
  EXPECT_TRUE(rig.error.isEmpty()) << rig.error.toStdString();
  EXPECT_TRUE(rig.sawEvent(EventType::TitleChange, 1));
  EXPECT_TRUE(rig.sawEvent(EventType::ChapterStart, 1, 1));
  EXPECT_TRUE(rig.sawEvent(EventType::DomainChange, -1, -1, Domain::Title));
  EXPECT_TRUE(rig.eventsOnUiThread);
  EXPECT_GT(rig.graph.frames().frameCount(), 50)
      << "four seconds of pictures reached the window through the effect filter";
  EXPECT_EQ(rig.state.videoWidth, 720);
  EXPECT_EQ(rig.state.videoHeight, 576);

  // Stopping a DVD graph forgets its navigator.
  rig.graph.stopAndClear();
  EXPECT_EQ(rig.graph.navigator(), nullptr);
  EXPECT_FALSE(rig.graph.isPresent(kDspFilter));
}

// Each call builds a fresh rig, starts it with the given callable and returns the disc id, so ids
// from independent starts can be compared. It also checks that discIdLength equals the id's
// decimal digit count (12345 gives 5). The bound 2^63 itself is allowed, because the most negative
// raw id maps to 2^63.
TEST_F(DvdStartTest, DiscIdIsStableAcrossRunsAndPathFormsAndDiffersBetweenDiscs) {
  auto discId = [](const std::function<void(DiscRig&)>& start) {
    DiscRig rig;
    start(rig);
    EXPECT_TRUE(rig.starter.lastReport().runSucceeded);
    EXPECT_EQ(rig.state.discIdLength, int(std::to_string(rig.state.discId).size()));
    EXPECT_LE(rig.state.discId, std::uint64_t{1} << 63) << "non-negative as a signed number";
    return rig.state.discId;
  };
  // Reference id, from a start that names the IFO file directly.
  const auto folderB =
      discId([](DiscRig& r) { r.startDvdFolder(disc("discB/VIDEO_TS/VIDEO_TS.IFO")); });
  // With rerendering set, the start must run only the "label 1" hook and still yield the same id
  // as the first run.
  const auto againB = discId([](DiscRig& r) {
    // A new rendering of the same disc keeps its chapter list, bookmarks and resume question.
    r.state.rerendering = true;
    r.startDvdFolder(disc("discB/VIDEO_TS/VIDEO_TS.IFO"));
    EXPECT_EQ(r.hookCalls, QStringList{QStringLiteral("label 1")});
  });
  // The same folder declared as a drive and started as disc 0 must give the id of the folder
  // start.
  const auto driveB = discId([](DiscRig& r) {
    r.declareDrives({QStringLiteral("movie=") + disc("discB")});
    ASSERT_EQ(r.drives.count(), 1);
    r.startDisc(media::SourceKind::DvdDisc, 0);
  });
  // Folder paths without the IFO file name, started back to back. After a wait for the Stop event,
  // the pipeline must hold exactly one DVD source, and its device must name discC.
  const auto folderC = discId([](DiscRig& r) {
    // Started over a disc still playing: only the new disc remains.
    r.startDvdFolder(disc("discB"));
    r.startDvdFolder(disc("discC"));
    GstElement* source = findByFactory(r.graph.pipeline(), "kvdvdsrc");
    ASSERT_NE(source, nullptr);
    // A string property is returned as a newly allocated copy, which is why g_free follows.
    gchar* device = nullptr;
    g_object_get(source, "device", &device, nullptr);
    EXPECT_TRUE(QString::fromUtf8(device).contains(QStringLiteral("discC")));
    g_free(device);
    gst_object_unref(source);
    EXPECT_TRUE(spinUntil([&] { return r.sawEvent(EventType::DomainChange, -1, -1, Domain::Stop); },
                          10000));
    EXPECT_EQ(countByFactory(r.graph.pipeline(), "kvdvdsrc"), 1);
  });
  // Zero is ruled out, so the equality checks cannot pass merely because no id was set.
  EXPECT_NE(folderB, 0u);
  EXPECT_EQ(folderB, againB);
  EXPECT_EQ(folderB, driveB) << "the drive's disc is the same disc";
  EXPECT_NE(folderB, folderC);
}

TEST_F(DvdStartTest, VolumesThatCannotBeRenderedShowTheirMessagesAndLeaveNoGraph) {
  const QString root = ::kv::test::makeTempFolder(QStringLiteral("baddvd"));
  // The folder exists but holds an IFO file of deterministic noise, 32 KiB long, so the render
  // fails on the file's content rather than its absence.
  const QString garbage = root + QStringLiteral("/garbage/VIDEO_TS/VIDEO_TS.IFO");
  QByteArray noise(32 * 1024, '\0');
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) >> 3);
  ASSERT_TRUE(::kv::test::writeFile(garbage, noise));
  // The texts shown to the user carry an "Error: " prefix, which the bare rule messages tested in
  // RenderFailuresGiveTheirMessagesInOrder lack.
  const QString invalid =
      QStringLiteral("Error: The specified DVD volume to be played does not exist.");
  const QString unknown = QStringLiteral("Error: No DVD volume is specified or isn't found.");
  struct Case {
    const char* what;
    media::SourceKind kind;
    QString path;  // folder, or the drive declaration for a disc
    QString message;
  };
  // A missing folder, an IFO of noise and a drive without a DVD give the "does not exist" text; an
  // empty path or no declared drive gives "not specified".
  const Case cases[] = {
      {"missing folder", media::SourceKind::DvdFolder,
       root + QStringLiteral("/nothing/VIDEO_TS/VIDEO_TS.IFO"), invalid},
      {"no path", media::SourceKind::DvdFolder, QString(), unknown},
      {"IFO of noise", media::SourceKind::DvdFolder, garbage, invalid},
      {"drive without a DVD", media::SourceKind::DvdDisc, QStringLiteral("empty=") + root, invalid},
      {"no such drive", media::SourceKind::DvdDisc, QString(), unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiscRig rig;
    if (c.kind == media::SourceKind::DvdFolder) {
      rig.startDvdFolder(c.path);
    } else {
      // An empty path declares no drive at all, so disc index 0 names nothing.
      if (!c.path.isEmpty()) rig.declareDrives({c.path});
      rig.startDisc(c.kind, 0);
    }
    // Every failure must report NoVolume, show exactly its one message, and leave the player
    // stopped with no graph and no navigator.
    EXPECT_EQ(rig.starter.lastReport().dvdRenderResult, kv::dvd::RenderCode::NoVolume);
    EXPECT_EQ(rig.hookCalls, QStringList{c.message});
    EXPECT_EQ(rig.state.playState, PlayState::Stopped);
    EXPECT_FALSE(rig.graph.graphActive()) << "the graph is cleared";
    EXPECT_EQ(rig.graph.navigator(), nullptr);
  }
}

TEST_F(DvdStartTest, DamagedTitleFilesEndTheStartOrThePlayCleanly) {
  // The disc's structure is intact but its title's pictures are gone.
  const QString copy =
      ::kv::test::makeTempFolder(QStringLiteral("cutdvd")) + QStringLiteral("/discB");
  QDir().mkpath(copy + QStringLiteral("/VIDEO_TS"));
  // Copies discB, but every title VOB other than VIDEO_TS.VOB keeps only its first 6144 bytes,
  // three 2048-byte DVD sectors. All other files are copied whole, so the IFO structure stays
  // valid.
  for (const QString& name : QDir(disc("discB/VIDEO_TS")).entryList(QDir::Files)) {
    const QString from = disc("discB/VIDEO_TS/") + name;
    const QString to = copy + QStringLiteral("/VIDEO_TS/") + name;
    if (name.endsWith(QStringLiteral(".VOB")) && name != QStringLiteral("VIDEO_TS.VOB"))
      ASSERT_TRUE(::kv::test::writeFile(to, ::kv::test::readFile(from).left(2048 * 3)));
    else
      ASSERT_TRUE(QFile::copy(from, to));
  }
  DiscRig rig;
  rig.startDvdFolder(copy);
  // Either outcome passes. If the start is refused, the player must be stopped. If it runs, within
  // 20 s it must complete, report an error or reach the Stop domain, rather than hang.
  if (rig.starter.lastReport().runSucceeded)
    EXPECT_TRUE(spinUntil(
        [&] {
          return rig.completions > 0 || !rig.error.isEmpty() ||
                 rig.sawEvent(EventType::DomainChange, -1, -1, Domain::Stop);
        },
        20000));
  else
    EXPECT_EQ(rig.state.playState, PlayState::Stopped);
  // Tears the graph down in either branch.
  rig.graph.stopAndClear();
}

// With sinks that follow the clock: the transport's commands reach the disc through the
// navigator, and each event is held until the picture shows its position.
TEST_F(DvdStartTest, TransportCommandsReachTheNavigatorAndEventsArePacedToThePicture) {
  // Sets the sink-sync variable for this test only. The destructor also runs when an ASSERT
  // returns early, and it sets "0" rather than any earlier value.
  struct SyncedSinks {
    SyncedSinks() { qputenv("KORVANEDVD_SINK_SYNC", "1"); }
    ~SyncedSinks() { qputenv("KORVANEDVD_SINK_SYNC", "0"); }
  } synced;
  DiscRig rig;
  // Values are nanoseconds; a negative value means the event arrived before the pipeline reached
  // its running time.
  std::vector<std::int64_t> lateness;  // pipeline running time minus the event's, at delivery
  QObject::connect(&rig.graph, &FilterGraph::dvdEvent, [&](const kv::dvd::DvdEvent& e) {
    if (e.type != EventType::CurrentTime) return;
    const GstClockTime now = gst_element_get_current_running_time(rig.graph.pipeline());
    lateness.push_back(std::int64_t(now) - std::int64_t(e.runningTime));
  });
  rig.startDvdFolder(disc("discA"));
  ASSERT_TRUE(rig.starter.lastReport().runSucceeded);
  kv::dvd::INavigator* nav = rig.graph.dvdNavigator();
  ASSERT_NE(nav, nullptr);
  // The title is requested only after the navigator reports the video manager menu domain.
  ASSERT_TRUE(spinUntil([&] { return nav->location().domain == Domain::VideoManagerMenu; }, 5000));
  ASSERT_TRUE(nav->playTitle(1));
  ASSERT_TRUE(spinUntil([&] { return rig.sawEvent(EventType::ChapterStart, 1, 1); }, 5000));

  // Events are cleared before each command, so the following check can only match an event caused
  // by that command.
  rig.events.clear();
  // 5 s lies between the chapter starts at 4 s and 6 s, so the expected chapter is 3.
  rig.transport.seekTo(5);  // chapters start at 0, 2, 4 and 6 s
  EXPECT_TRUE(spinUntil([&] { return rig.sawEvent(EventType::ChapterStart, 1, 3); }, 5000));

  rig.events.clear();
  // Typing 2 and committing it must jump to chapter 2 of title 1.
  rig.transport.typeNumber(2);
  rig.transport.commitNumber();
  EXPECT_TRUE(spinUntil([&] { return rig.sawEvent(EventType::ChapterStart, 1, 2); }, 5000));
  spinFor(1500);  // time events of the chapter

  rig.state.chapter = 2;  // the chapter handler's work, which comes with the DVD events
  // Scanning forward must switch the play state and set the navigator's rate to the configured
  // 4.0.
  rig.state.forwardRate = 4.0;
  rig.transport.scanForward();
  EXPECT_EQ(rig.state.playState, PlayState::FastForward);
  EXPECT_DOUBLE_EQ(nav->rate(), 4.0);
  rig.graph.stopAndClear();

  // A non-empty list is required, or the loop below would pass with nothing checked. Each time
  // event may be at most 30 ms (30,000,000 ns) early.
  ASSERT_FALSE(lateness.empty());
  for (std::int64_t late : lateness)
    EXPECT_GE(late, -30'000'000) << "an event came before its picture";
}

// Only NoVolume lists the status flags: none for an empty status, or six messages in a fixed order
// for a full one. Rendered and the unrecognised code give nothing even with every flag set, and
// NoVideoDecoder and NoBin give only their own message.
TEST(DvdStartRules, RenderFailuresGiveTheirMessagesInOrder) {
  using kv::dvd::RenderCode;
  kv::dvd::RenderStatus all;
  // The value has its top bit set, so the signed field holds a negative number, yet the expected
  // message prints it as eight hex digits.
  all.hrVPEStatus = static_cast<std::int32_t>(0x80004005u);
  all.bDvdVolInvalid = all.bDvdVolUnknown = all.bNoLine21In = all.bNoLine21Out = true;
  all.iNumStreamsFailed = 1;
  kv::dvd::RenderStatus line21;
  line21.bNoLine21In = true;
  struct Case {
    RenderCode code;
    kv::dvd::RenderStatus status;
    QStringList messages;
  };
  const Case cases[] = {
      {RenderCode::Rendered, all, {}},
      {RenderCode::NoVolume, {}, {}},
      {RenderCode::NoVolume,
       line21,
       {QStringLiteral("The video decoder doesn't produce line 21 (closed captioning) data.")}},
      {RenderCode::NoVolume,
       all,
       {QStringLiteral("Video port error 0x80004005."),
        QStringLiteral("The specified DVD volume to be played does not exist."),
        QStringLiteral("No DVD volume is specified or isn't found."),
        QStringLiteral("The video decoder doesn't produce line 21 (closed captioning) data."),
        QStringLiteral("The video decoder can't be shown as closed captioning on video due to a "
                       "problem with graph building."),
        QStringLiteral("Can't render one or more stream.")}},
      {RenderCode::NoVideoDecoder,
       all,
       {QStringLiteral("There isn't enough hardware or software decoders to decode all streams.")}},
      {RenderCode::NoBin, {}, {QStringLiteral("Invalid Argument.")}},
      {static_cast<RenderCode>(0x80004005u), all, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<std::int32_t>(c.code));
    EXPECT_EQ(dvdRenderFailureMessages({c.code, c.status}), c.messages);
  }
  // BuildFailed is checked by shape rather than text: one message whose three lines are joined by
  // carriage returns.
  const QStringList basic = dvdRenderFailureMessages({RenderCode::BuildFailed, {}});
  ASSERT_EQ(basic.size(), 1);
  EXPECT_EQ(basic.front().split(QLatin1Char('\r')).size(), 3) << "one box of three lines";
}

// Raw ids up to 2^63-1 pass unchanged; above that they are read as signed and negated, so all ones
// (-1) gives 1. 0x8000000000000000 has no positive counterpart and stays 2^63, whose 19 digits
// (9223372036854775808) match 2^63-1's. Zero counts as one digit.
TEST(DvdStartRules, DiscIdsAreMadeNonNegative) {
  struct Case {
    std::uint64_t raw, id;
    int digits;
  };
  const Case cases[] = {
      {0, 0, 1},
      {9, 9, 1},
      {10, 10, 2},
      {0x7fffffffffffffffULL, 0x7fffffffffffffffULL, 19},
      {~std::uint64_t{0}, 1, 1},                           // -1
      {0xfffffffffffffff6ULL, 10, 2},                      // -10
      {0x8000000000000000ULL, 0x8000000000000000ULL, 19},  // the most negative stays 2^63
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(nonNegativeDiscId(c.raw), c.id);
    EXPECT_EQ(decimalDigitCount(nonNegativeDiscId(c.raw)), c.digits);
  }
}

}  // namespace
}  // namespace kv::playback::test
