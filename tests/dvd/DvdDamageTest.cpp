// Volumes that are missing or damaged fail cleanly: a render status, an error, never a hang.

#include "DvdHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::dvd::test {
namespace {

namespace fs = std::filesystem;

TEST(DvdDamage, MissingOrInvalidVolumesAreReportedInTheRenderStatus) {
    const std::string notDvd = copyOfDiscA("notdvd");
    for (const char *f : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}) fs::remove(notDvd + "/VIDEO_TS/" + f);
    const struct {
        std::string path;
        bool unknown;
        bool invalid;
    } cases[] = {
        {"", true, false},
        {"/nonexistent/dvd", false, true},
        {notDvd, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        DvdHarness h(c.path);
        EXPECT_EQ(h.renderResult(), result::False);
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
    ASSERT_EQ(h.renderResult(), result::Ok);
    ASSERT_TRUE(h.play());
    ASSERT_TRUE(h.nav()->playTitle(1));
    // Either the read error is reported or the navigator gives up on the title: both end.
    const bool ended = h.waitForEos(10000) || h.sawError();
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace kv::dvd::test
