// Output geometry, the row copy, the black frame and overlay compositing on plain buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "TestPictures.h"
#include "pixel/FrameOps.h"
#include "pixel/OverlayList.h"

namespace kv::efl {
namespace {

using test::blended;

// The stride is two bytes per header pixel, so 1024 gives 2048. A target with a width sets
// rowBytes to that width * 2 and rows to |bottom - top|; otherwise the header width and |height|
// are used, so -480 still gives 480 rows. The length is rows * rowBytes, for example 40 * 200 =
// 8000. A target with zero width falls back to the full stride: 40 * 1440 = 57600.
TEST(OutputGeometry, FromHeaderAndTargetRectangle) {
  struct Case {
    PictureHeader header;
    Rect target;
    std::size_t stride, rows, rowBytes, length;
  };
  const Case cases[] = {
      {{720, 480, 16, 0}, {}, 1440, 480, 1440, 691200},
      {{1024, 480, 16, 0}, {0, 0, 720, 480}, 2048, 480, 1440, 691200},
      {{720, -480, 16, 0}, {}, 1440, 480, 1440, 691200},
      {{720, 480, 16, 0}, {10, 20, 110, 60}, 1440, 40, 200, 8000},
      {{720, 480, 16, 0}, {0, 60, 0, 20}, 1440, 40, 1440, 57600},  // |bottom - top|
      {{0, 0, 0, 0}, {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const OutputGeometry g = outputGeometry(c.header, c.target);
    EXPECT_EQ(g.stride, c.stride);
    EXPECT_EQ(g.rows, c.rows);
    EXPECT_EQ(g.rowBytes, c.rowBytes);
    EXPECT_EQ(g.length(), c.length);
  }
}

// Input rows are filled with their row number, so each output row names its source row.
std::vector<std::uint8_t> numberedRows(std::size_t rows, std::size_t stride) {
  // Row r is filled with r + 1, so 0 never appears and each output byte names its source row.
  std::vector<std::uint8_t> f(rows * stride);
  for (std::size_t r = 0; r < rows; ++r) std::memset(&f[r * stride], int(r + 1), stride);
  return f;
}

// copyFrame returns 4 rows * 16 bytes = 64, and a flip reverses the row order. A 12-pixel header
// gives a 24-byte stride while the 8-wide target writes 16 bytes per row, so bytes 16 to 23 of
// each row keep 0xEE.
TEST(CopyFrame, RowOrderAndPlacement) {
  struct Case {
    const char* name;
    bool flip;
    PictureHeader out;
    Rect target;
    std::vector<int> sourceOfRow;  // expected source row number + 1 of each output row
  };
  const Case cases[] = {
      {"straight", false, {8, 4, 16, 0}, {}, {1, 2, 3, 4}},
      {"flipped", true, {8, 4, 16, 0}, {}, {4, 3, 2, 1}},
      {"wider stride, flipped", true, {12, 4, 16, 0}, {0, 0, 8, 4}, {4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> in = numberedRows(4, 16);
    const OutputGeometry g = outputGeometry(c.out, c.target);
    std::vector<std::uint8_t> out(g.stride * 4, 0xEE);
    EXPECT_EQ(copyFrame(in.data(), in.size(), 16, out.data(), out.size(), g, c.flip), 64u);
    for (int r = 0; r < 4; ++r) {
      for (std::size_t b = 0; b < g.stride; ++b) {
        const int expected = b < 16 ? c.sourceOfRow[r] : 0xEE;  // padding is not written
        ASSERT_EQ(out[r * g.stride + b], expected) << "row " << r << " byte " << b;
      }
    }
  }
}

// The output stops at 40 bytes and the input at 56, both short of the 64 bytes the geometry asks
// for.
TEST(CopyFrame, NeverLeavesEitherBuffer) {
  // The geometry asks for 4 rows of 16 bytes; the buffers hold less.
  const OutputGeometry g = outputGeometry({8, 4, 16, 0}, {});
  const std::vector<std::uint8_t> in = numberedRows(4, 16);
  for (bool flip : {false, true}) {
    std::vector<std::uint8_t> out(64 + 16, 0xEE);
    // Output holds 2.5 rows, input 3.5 rows.
    copyFrame(in.data(), 56, 16, out.data(), 40, g, flip);
    // Nothing from byte 40 on is written, in either direction.
    for (std::size_t i = 40; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << i;
    if (!flip) {
      EXPECT_EQ(out[0], 1);
      // In the straight copy, source row 2 (value 3) fills output row 2 only up to byte 39.
      EXPECT_EQ(out[39], 3);
    } else {
      // Output rows 3 and 2 do not fit; input row 3 is only half there and lands in row 0.
      EXPECT_EQ(out[16], 3);
      // Output row 1 takes source row 2 (value 3), and output row 2 starts with source row 1
      // (value 2).
      EXPECT_EQ(out[32], 2);
    }
  }
}

// Thirteen bytes give six 0x10/0x80 pairs and a final 0x10; byte 13 stays 0.
TEST(FillBlack, RepeatsTheBlackGroup) {
  std::vector<std::uint8_t> out(14, 0);
  fillBlack(out.data(), 13);
  const std::vector<std::uint8_t> expected = {0x10, 0x80, 0x10, 0x80, 0x10, 0x80, 0x10,
                                              0x80, 0x10, 0x80, 0x10, 0x80, 0x10, 0};
  EXPECT_EQ(out, expected);
}

// A paired-YUVA picture whose luma names the image column and whose chroma names the image
// row; alpha 255 everywhere.
void fillLabelled(OverlayPicture& pic) {
  // Image row j is stored at memory row height - 1 - j, so a 6-row picture keeps j = 0 in memory
  // row 5. Each unit takes four bytes: the column label, the row label, 0 and alpha 255.
  for (int j = 0; j < pic.height; ++j) {
    std::uint8_t* units = pic.memoryRow(pic.height - 1 - j);
    for (int u = 0; u < pic.width; ++u) {
      units[4 * u] = std::uint8_t(u);
      units[4 * u + 1] = std::uint8_t(j);
      units[4 * u + 2] = 0;
      units[4 * u + 3] = 255;
    }
  }
}

// One placement: the picture's rectangle and the flip, plus where its pixels should land, given as
// the frame columns and rows touched and the picture column and row they start from.
struct CompositeCase {
  const char* name;
  int x, y, width, height;
  bool flip;
  int firstColumn, columns;  // frame columns blended (columns 0: nothing drawn)
  int firstPictureColumn;
  int firstRow, rows;  // frame rows touched, in the order image rows 0.. land in them
  int rowStep;
  int firstPictureRow;
};

// At x = -10, 10 columns are clipped, so frame column 0 takes picture column 10. At x = 711, nine
// columns fit but only 8 are blended, an even count; width 5 draws 4 columns, and a single fitting
// column draws none. At y = -3, image rows 0 to 2 are dropped. With a flip, image row 0 lands in
// frame row 479, or in row 3 for y = 476, where only 4 rows are visible.
TEST(CompositeOverlays, ClipsAndPlacesPictures) {
  constexpr int kWidth = 720, kHeight = 480;
  constexpr std::size_t kStride = kWidth * 2;
  const CompositeCase cases[] = {
      {"inside", 100, 50, 20, 6, false, 100, 20, 0, 50, 6, 1, 0},
      {"left edge x=-10", -10, 0, 20, 4, false, 0, 10, 10, 0, 4, 1, 0},
      {"left edge x=-100", -100, 0, 150, 2, false, 0, 50, 100, 0, 2, 1, 0},
      {"top edge y=-3", 8, -3, 4, 5, false, 8, 4, 0, 0, 2, 1, 3},
      {"odd clipped width drops the last column", 711, 0, 20, 2, false, 711, 8, 0, 0, 2, 1, 0},
      {"odd width 5", 0, 0, 5, 1, false, 0, 4, 0, 0, 1, 1, 0},
      {"clipped width 1", 719, 0, 4, 4, false, 0, 0, 0, 0, 0, 1, 0},
      {"entirely outside", 800, 10, 16, 16, false, 0, 0, 0, 0, 0, 1, 0},
      {"above the frame", 0, -20, 16, 16, false, 0, 0, 0, 0, 0, 1, 0},
      {"flip mirrors the rows", 0, 0, 8, 10, true, 0, 8, 0, 479, 10, -1, 0},
      {"flip, bottom edge", 0, 476, 8, 10, true, 0, 8, 0, 3, 4, -1, 0},
  };
  for (const CompositeCase& c : cases) {
    SCOPED_TRACE(c.name);
    OverlayList list;
    list.setBytesPerPixel(2);
    OverlayItem* item = list.add(0, c.width, c.height);
    ASSERT_NE(item, nullptr);
    item->x = c.x;
    item->y = c.y;
    fillLabelled(item->picture);

    std::vector<std::uint8_t> frame = test::solidYuy2(kWidth, kHeight, 100, 100, 100);
    const std::vector<std::uint8_t> before = frame;
    compositeOverlays(frame.data(), frame.size(), kStride, kHeight, c.flip, list);

    std::vector<std::uint8_t> expected = before;
    // Each drawn pixel's luma is the frame's 100 blended toward its picture column, and its chroma
    // toward its image row, at alpha 255.
    for (int j = 0; j < c.rows && c.columns > 0; ++j) {
      const int row = c.firstRow + j * c.rowStep;
      for (int k = 0; k < c.columns; ++k) {
        const std::size_t at = row * kStride + (c.firstColumn + k) * 2;
        expected[at] = blended(100, c.firstPictureColumn + k, 255);
        expected[at + 1] = blended(100, c.firstPictureRow + j, 255);
      }
    }
    ASSERT_EQ(frame.size(), expected.size());
    // Reports the first differing byte as a row and offset instead of dumping the frame.
    std::size_t firstDifference = frame.size();
    for (std::size_t i = 0; i < frame.size(); ++i)
      if (frame[i] != expected[i]) {
        firstDifference = i;
        break;
      }
    EXPECT_EQ(firstDifference, frame.size())
        << "row " << firstDifference / kStride << " byte " << firstDifference % kStride;
  }
}

// Items added later lie later in the list and are blended later. The third item is hidden and
// contributes nothing, so 90 never shows.
TEST(CompositeOverlays, LaterItemsLieOnTopAndHiddenOnesAreSkipped) {
  OverlayList list;
  list.setBytesPerPixel(2);
  int id = 0;
  for (std::uint8_t luma : {40, 200, 90}) {
    OverlayItem* item = list.add(0, 4, 1);
    fillLabelled(item->picture);
    for (int u = 0; u < 4; ++u) item->picture.bits[4 * u] = luma;
    item->visible = (++id != 3);  // the third (top) one is hidden
  }
  std::vector<std::uint8_t> frame = test::solidYuy2(4, 1, 0, 0, 0);
  compositeOverlays(frame.data(), frame.size(), 8, 1, false, list);
  EXPECT_EQ(frame[0], blended(blended(0, 40, 255), 200, 255));
}

TEST(CompositeOverlays, NothingWithoutAnOutputFormatOrOutsideTheBuffer) {
  OverlayList list;
  OverlayItem* item = list.add(0, 8, 8);
  fillLabelled(item->picture);
  std::vector<std::uint8_t> frame = test::solidYuy2(8, 8);
  const std::vector<std::uint8_t> before = frame;
  compositeOverlays(frame.data(), frame.size(), 16, 8, false, list);
  // No bytes per pixel have been set on the list yet, so nothing is blended.
  EXPECT_EQ(frame, before) << "blended before any output format was set";

  // Header says 8 rows, the buffer holds 3 and a half: rows past the end are not written.
  list.setBytesPerPixel(2);
  std::vector<std::uint8_t> small(16 * 8, 0x55);
  compositeOverlays(small.data(), 56, 16, 8, false, list);
  // Bytes 48 to 55 lie inside the stated size but form only half a row, and they also stay 0x55.
  for (std::size_t i = 48; i < small.size(); ++i) ASSERT_EQ(small[i], 0x55) << i;
  EXPECT_NE(small[0], 0x55);
}

}  // namespace
}  // namespace kv::efl
