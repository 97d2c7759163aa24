// Volumes that are missing or damaged fail cleanly: a render status, an error, never a hang.

#include "DvdHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kv::dvd::test {
namespace {

namespace fs = std::filesystem;

TEST(DvdDamage, MissingOrInvalidVolumesAreReportedInTheRenderStatus) {
  const std::string notDvd = copyOfDiscA("notdvd");
  for (const char* f : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}) fs::remove(notDvd + "/VIDEO_TS/" + f);
  const struct {
    std::string path;
    bool unknown;
    bool invalid;
  } cases[] = {
      {"", true, false},
      {"/nonexistent/dvd", false, true},
      {notDvd, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    DvdHarness h(c.path);
    EXPECT_EQ(h.renderResult(), RenderCode::NoVolume);
    EXPECT_EQ(h.status().bDvdVolUnknown, c.unknown);
    EXPECT_EQ(h.status().bDvdVolInvalid, c.invalid);
    EXPECT_FALSE(h.play());
  }
}

TEST(DvdDamage, ATruncatedTitleFileEndsPlaybackWithoutAHang) {
  const std::string disc = copyOfDiscA("truncated");
  const std::string vob = disc + "/VIDEO_TS/VTS_01_1.VOB";
  fs::resize_file(vob, fs::file_size(vob) / 3);
  DvdHarness h(disc);
  ASSERT_EQ(h.renderResult(), RenderCode::Rendered);
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.nav()->playTitle(1));
  // Either the read error is reported or the navigator gives up on the title: both end.
  const bool ended = h.waitForEos(10000) || h.sawError();
  EXPECT_TRUE(ended);
}

TEST(DvdRegion, ADiscMeantForAnotherRegionIsReportedAndStops) {
  // Mark the disc as for region 2 only: bit n of the region byte of the video manager's
  // category field prohibits region n + 1.
  const std::string disc = copyOfDiscA("region2");
  for (const char* f : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}) {
    std::fstream ifo(disc + "/VIDEO_TS/" + f, std::ios::in | std::ios::out | std::ios::binary);
    ifo.seekp(0x23);
    ifo.put(static_cast<char>(0xFD));
  }
  const struct {
    unsigned region;
    bool refused;
  } cases[] = {{0, false}, {2, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    DvdHarness h(disc);
    g_object_set(h.source(), "region", c.region, nullptr);
    ASSERT_TRUE(h.play()) << h.errorText();
    const bool errorEvent = h.waitFor(
        [](const DvdEvent& e) {
          return e.type == EventType::Error && e.error == DvdError::InvalidDiscRegion;
        },
        c.refused ? 5000 : 500);
    EXPECT_EQ(errorEvent, c.refused);
    if (c.refused) {
      EXPECT_TRUE(h.waitForEos(5000));
      EXPECT_FALSE(h.nav()->playTitle(1)) << "no command plays the disc after all";
    } else {
      EXPECT_EQ(h.nav()->location().domain, Domain::VideoManagerMenu);
    }
  }
}

TEST(DvdDamage, ATitleWhoseIfoIsMissingEndsInTheStopDomain) {
  const std::string disc = copyOfDiscA("noifo");
  for (const char* f : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) fs::remove(disc + "/VIDEO_TS/" + f);
  DvdHarness h(disc);
  ASSERT_EQ(h.renderResult(), RenderCode::Rendered);
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::DomainChange; }));
  h.pump(200);
  // The menu still works; its button leads to the title libdvdnav cannot open.
  ASSERT_TRUE(h.nav()->activateAtPosition(150, 250));
  EXPECT_TRUE(h.waitFor(
      [](const DvdEvent& e) {
        return e.type == EventType::DomainChange && e.domain == Domain::Stop;
      },
      5000));
  EXPECT_TRUE(h.waitForEos(5000));
}

}  // namespace
}  // namespace kv::dvd::test
