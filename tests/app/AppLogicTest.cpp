// The program's arguments and where the picture lands in the window.
#include "app/CommandLine.h"
#include "app/VideoGeometry.h"

#include <gtest/gtest.h>

namespace kv::app {
namespace {

TEST(CommandLineTest, OptionsAreNeverTheSourceAndOnlyTheFirstArgumentPlays) {
  // Each case gives the arguments and the expected source, play-and-exit flag, report path,
  // ignored arguments and number of problems. An empty source means nothing plays.
  const struct {
    QStringList args;
    QString source;
    bool playAndExit;
    QString report;
    QStringList ignored;
    int problems;
  } cases[] = {
      {{}, {}, false, {}, {}, 0},
      {{"movie.mkv"}, "movie.mkv", false, {}, {}, 0},
      {{"--play-and-exit", "--report=r.json", "movie.mkv"}, "movie.mkv", true, "r.json", {}, 0},
      {{"movie.mkv", "--play-and-exit"}, "movie.mkv", true, {}, {}, 0},
      {{"/media/VIDEO_TS/VIDEO_TS.IFO", "second.avi"},
       "/media/VIDEO_TS/VIDEO_TS.IFO",
       false,
       {},
       {"second.avi"},
       0},
      {{"--report=with space/r.json"}, {}, false, "with space/r.json", {}, 0},
      {{"--report=a=b.json"}, {}, false, "a=b.json", {}, 0},
      // A file named like an option is not played; the option is refused instead.
      {{"--movie.mkv"}, {}, false, {}, {}, 1},
      {{"--report"}, {}, false, {}, {}, 1},
      {{"--report="}, {}, false, {}, {}, 1},
      {{"--play-and-exit=yes"}, {}, false, {}, {}, 1},
      {{"-single-dash.mkv"}, "-single-dash.mkv", false, {}, {}, 0},
      // The desktop entry's %U: a local file as a file:// URI opens by its path.
      {{"file:///home/u/My%20Films/a%C3%A9.mkv"}, "/home/u/My Films/a\u00e9.mkv", false, {}, {}, 0},
      {{"FILE:///media/cdrom"}, "/media/cdrom", false, {}, {}, 0},
      {{"file:///a.mkv", "file:///b.mkv"}, "/a.mkv", false, {}, {"file:///b.mkv"}, 0},
      {{"https://example.org/clip.mp4"}, "https://example.org/clip.mp4", false, {}, {}, 0},
      {{"file:relative.mkv"}, "file:relative.mkv", false, {}, {}, 0},
  };
  // The joined arguments name the failing case in the test output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.source, c.source);
    EXPECT_EQ(line.playAndExit, c.playAndExit);
    EXPECT_EQ(line.reportPath, c.report);
    EXPECT_EQ(line.ignoredArguments, c.ignored);
    // Only the number of problems is checked, not their wording.
    EXPECT_EQ(line.problems.size(), c.problems);
  }
}

// Expected rectangles are x, y, width, height. For the wide picture, 1280x720 scaled to a width of
// 640 is 640x360, and (480 - 360) / 2 puts it at y = 60. For the anamorphic case, 720 * 64 / 45 =
// 1024, so 1024x576 fits the width and (768 - 576) / 2 = 96. In the extreme case the height 100 /
// 4000 is kept at one pixel, and (100 - 1) / 2 gives 49 under integer division.
TEST(VideoGeometryTest, PictureKeepsItsDisplayAspectCentredInTheWindow) {
  const struct {
    const char* what;
    QSize frame;
    int parN, parD;
    QSize area;
    QRect expected;
  } cases[] = {
      {"same shape fills", {1280, 720}, 1, 1, {640, 360}, {0, 0, 640, 360}},
      {"wide picture, bars above and below", {1280, 720}, 1, 1, {640, 480}, {0, 60, 640, 360}},
      {"4:3 picture, bars left and right", {640, 480}, 1, 1, {800, 450}, {100, 0, 600, 450}},
      // DVD PAL 16:9: 720x576 with pixels 64:45 wide shows as 1024x576.
      {"anamorphic pixels widen the picture", {720, 576}, 64, 45, {1024, 768}, {0, 96, 1024, 576}},
      {"bad aspect counts as square", {320, 240}, 0, 0, {320, 240}, {0, 0, 320, 240}},
      {"no frame", {0, 0}, 1, 1, {320, 240}, {}},
      {"no area", {320, 240}, 1, 1, {0, 0}, {}},
      {"extreme shape keeps a pixel", {4000, 1}, 1, 1, {100, 100}, {0, 49, 100, 1}},
  };
  // The case's description names a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fittedVideoRect(c.frame, c.parN, c.parD, c.area), c.expected);
  }
}

TEST(VideoGeometryTest, DisplaySizeStretchesTheWidthByThePixelAspect) {
  EXPECT_EQ(displaySize({1280, 720}, 1, 1), QSize(1280, 720));
  // 720 * 64 / 45 = 1024.
  EXPECT_EQ(displaySize({720, 576}, 64, 45), QSize(1024, 576));  // PAL 16:9
  // 720 * 8 / 9 = 640.
  EXPECT_EQ(displaySize({720, 480}, 8, 9), QSize(640, 480));     // NTSC 4:3
  // A zero denominator is treated as square pixels, the same as parN = parD = 0 above.
  EXPECT_EQ(displaySize({320, 240}, 1, 0), QSize(320, 240));     // bad aspect: square
}

}  // namespace
}  // namespace kv::app
