// The filter object through its interfaces, fed frames the way the element feeds them.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "TestPictures.h"
#include "core/EffectFilter.h"

namespace kv::efl {
namespace {

using namespace kvefl;
using test::blended;
using test::Surface;

// A filter object with a YUY2 format of width x height on both sides.
class Filter {
 public:
  // With a positive width the filter gets matching output and input formats and then completes the
  // input connection; a width of 0 leaves it unconnected. The last header field is width*height*2,
  // two bytes per YUY2 pixel, so the default 16x8 gives 256.
  explicit Filter(int width = 16, int height = 8) : f_(EffectFilter::create()) {
    if (width > 0) {
      f_->setOutputFormat({width, height, 16, std::uint32_t(width * height * 2)}, {});
      f_->setInputFormat({width, height, 16, std::uint32_t(width * height * 2)});
      f_->completeInputConnect();
    }
  }
  // Drops the reference that create handed out.
  ~Filter() { f_->Release(); }
  EffectFilter* operator->() const { return f_; }
  EffectFilter* get() const { return f_; }
  // The snapshot interface of the same object, used by the tests that read the held frame.
  IEffectSnapshot* snapshot() const { return f_->snapshot(); }

  // Runs one frame through the filter; returns the output.
  std::vector<std::uint8_t> run(std::vector<std::uint8_t>& in, bool writable = true,
                                std::int64_t start = -1) {
    // A negative start leaves hasStartTime false, so the frame reaches the filter as a sample
    // without a start time.
    InputFrame frame;
    frame.data = in.data();
    frame.size = in.size();
    frame.writable = writable;
    frame.hasStartTime = start >= 0;
    frame.startTime = start;
    // Prefilled with 0xEE so that any byte the filter leaves unwritten stays recognisable.
    std::vector<std::uint8_t> out(in.size(), 0xEE);
    // Kept for the tests that check the byte count transform reports.
    length = f_->transform(frame, out.data(), out.size());
    return out;
  }
  std::size_t length = 0;

 private:
  EffectFilter* f_;
};

// Returns the id at one position in the list; a failed lookup also fails the calling test through
// EXPECT_EQ.
int overlayAt(EffectFilter* f, int index) {
  int id = -1;
  EXPECT_EQ(f->GetOverlayId(index, &id), S_OK);
  return id;
}

// Ids start at 1 and count up. A 21st add fails with E_UNEXPECTED and zeroes the id. Removing id 7
// frees a slot, yet the next id is 21, not 7.
TEST(EffectFilterOverlays, TwentyAtMostAndIdsAreNeverReused) {
  Filter f;
  Surface dc(4, 4);
  for (int expected = 1; expected <= 20; ++expected) {
    int id = 0;
    ASSERT_EQ(f->AddOverlay(&dc.dc, 0, 0, 4, 4, 0, &id), S_OK);
    EXPECT_EQ(id, expected);
  }
  int id = 55;
  EXPECT_EQ(f->AddOverlay(&dc.dc, 0, 0, 4, 4, 0, &id), E_UNEXPECTED);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(f->RemoveOverlay(7), S_OK);
  // A second removal of the same id finds nothing.
  EXPECT_EQ(f->RemoveOverlay(7), E_INVALIDARG);
  int count = 0;
  EXPECT_EQ(f->GetOverlayCount(&count), S_OK);
  EXPECT_EQ(count, 19);
  EXPECT_EQ(overlayAt(f.get(), 6), 8) << "later items move down one place";
  EXPECT_EQ(f->AddOverlay(&dc.dc, 0, 0, 4, 4, 0, &id), S_OK);
  EXPECT_EQ(id, 21) << "one more than any id issued before";
}

// A 1<<20 square picture fails the same way as a negative width, with E_UNEXPECTED. A zero width
// instead gives E_INVALIDARG. Neither failure leaves an item behind.
TEST(EffectFilterOverlays, AllocationFailureKeepsTheList) {
  Filter f;
  Surface dc(4, 4);
  int id = 9;
  EXPECT_EQ(f->AddOverlay(&dc.dc, 0, 0, 1 << 20, 1 << 20, 0, &id), E_UNEXPECTED);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(f->AddOverlay(&dc.dc, 0, 0, -4, 4, 0, &id), E_UNEXPECTED);
  int count = -1;
  f->GetOverlayCount(&count);
  EXPECT_EQ(count, 0);
}

// c has the lowest key (-1) and comes first; a and b share key 0 and stay in insertion order.
// Raising a to 1 moves it last. Raising b to 1 as well ties them, and b stays before a.
TEST(EffectFilterOverlays, ZOrderSortIsStable) {
  Filter f;
  Surface dc(2, 2);
  int a = 0, b = 0, c = 0;
  f->AddOverlay(&dc.dc, 0, 0, 2, 2, 0, &a);
  f->AddOverlay(&dc.dc, 0, 0, 2, 2, 0, &b);
  f->AddOverlay(&dc.dc, 0, 0, 2, 2, -1, &c);
  EXPECT_EQ((std::vector<int>{overlayAt(f.get(), 0), overlayAt(f.get(), 1), overlayAt(f.get(), 2)}),
            (std::vector<int>{c, a, b}));
  f->SetOverlayZOrder(a, 1);  // above b now
  EXPECT_EQ((std::vector<int>{overlayAt(f.get(), 0), overlayAt(f.get(), 1), overlayAt(f.get(), 2)}),
            (std::vector<int>{c, b, a}));
  f->SetOverlayZOrder(b, 1);  // equal keys keep their order
  EXPECT_EQ((std::vector<int>{overlayAt(f.get(), 0), overlayAt(f.get(), 1), overlayAt(f.get(), 2)}),
            (std::vector<int>{c, b, a}));
  int z = 0;
  EXPECT_EQ(f->GetOverlayZOrder(b, &z), S_OK);
  EXPECT_EQ(z, 1);
}

// With one overlay, index 1 is one past the end; every rejected index also writes 0 to the out
// value.
TEST(EffectFilterOverlays, GetOverlayIdOutOfRangeZeroesTheId) {
  Filter f;
  Surface dc(2, 2);
  int id = 0;
  f->AddOverlay(&dc.dc, 0, 0, 2, 2, 0, &id);
  for (int index : {-1, 1, 1000}) {
    int got = 77;
    EXPECT_EQ(f->GetOverlayId(index, &got), E_INVALIDARG) << index;
    EXPECT_EQ(got, 0) << index;
  }
}

// Each row names a call, runs it through a lambda and gives the expected result. Some null out
// pointers are accepted with S_OK (GetOverlayRect, GetVideoSize, GetFrameRate), while others give
// E_POINTER. AddOverlay gives E_INVALIDARG when both the dc and the id are null, but E_POINTER for
// a null id alone. Id 99 was never issued, so each call on it gives E_INVALIDARG.
TEST(EffectFilterOverlays, ArgumentResults) {
  Filter f;
  Surface dc(4, 4);
  int id = 0;
  ASSERT_EQ(f->AddOverlay(&dc.dc, 0, 0, 4, 4, 0, &id), S_OK);
  const std::uint8_t mask[16] = {};
  int v = 0;
  double rate = -1;
  struct Case {
    const char* call;
    std::function<HRESULT()> run;
    HRESULT expected;
  };
  const Case cases[] = {
      {"AddOverlay null dc and id", [&] { return f->AddOverlay(nullptr, 0, 0, 4, 4, 0, nullptr); },
       E_INVALIDARG},
      {"AddOverlay width 0", [&] { return f->AddOverlay(&dc.dc, 0, 0, 0, 4, 0, &v); },
       E_INVALIDARG},
      {"AddOverlay height 0", [&] { return f->AddOverlay(&dc.dc, 0, 0, 4, 0, 0, &v); },
       E_INVALIDARG},
      {"AddOverlay null id", [&] { return f->AddOverlay(&dc.dc, 0, 0, 4, 4, 0, nullptr); },
       E_POINTER},
      {"GetOverlayRect all null",
       [&] { return f->GetOverlayRect(id, nullptr, nullptr, nullptr, nullptr); }, S_OK},
      {"GetOverlayZOrder null", [&] { return f->GetOverlayZOrder(id, nullptr); }, E_POINTER},
      {"GetOverlayVisible null", [&] { return f->GetOverlayVisible(id, nullptr); }, E_POINTER},
      {"GetOverlayCount null", [&] { return f->GetOverlayCount(nullptr); }, E_POINTER},
      {"GetOverlayId null", [&] { return f->GetOverlayId(0, nullptr); }, E_POINTER},
      {"GetVideoSize null", [&] { return f->GetVideoSize(nullptr, nullptr); }, S_OK},
      {"GetVerticalFlip null", [&] { return f->GetVerticalFlip(nullptr); }, E_POINTER},
      {"GetFrameRate null", [&] { return f->GetFrameRate(nullptr); }, S_OK},
      {"SetOverlayAlphaMask null mask",
       [&] { return f->SetOverlayAlphaMask(id, nullptr, 4, 4, 255); }, E_POINTER},
      {"UpdateOverlayMasked null mask",
       [&] { return f->UpdateOverlayMasked(id, &dc.dc, 0, 0, 4, 4, nullptr, 4, 255, 1); },
       E_POINTER},
      {"UpdateOverlay null dc", [&] { return f->UpdateOverlay(id, nullptr, 1, 1, 4, 4, 9, 1); },
       S_OK},
      {"snapshot GetVideoSize null", [&] { return f.snapshot()->GetVideoSize(nullptr, nullptr); },
       S_OK},
      // Unknown ids.
      {"SetOverlayPosition", [&] { return f->SetOverlayPosition(99, 0, 0); }, E_INVALIDARG},
      {"GetOverlayRect", [&] { return f->GetOverlayRect(99, &v, &v, &v, &v); }, E_INVALIDARG},
      {"SetOverlayZOrder", [&] { return f->SetOverlayZOrder(99, 0); }, E_INVALIDARG},
      {"GetOverlayZOrder", [&] { return f->GetOverlayZOrder(99, &v); }, E_INVALIDARG},
      {"SetOverlayVisible", [&] { return f->SetOverlayVisible(99, 1); }, E_INVALIDARG},
      {"GetOverlayVisible", [&] { return f->GetOverlayVisible(99, &v); }, E_INVALIDARG},
      {"UpdateOverlayBitmap", [&] { return f->UpdateOverlayBitmap(99, &dc.dc, 4, 4, 1); },
       E_INVALIDARG},
      {"SetOverlayAlpha", [&] { return f->SetOverlayAlpha(99, 1); }, E_INVALIDARG},
      {"SetOverlayAlphaMask", [&] { return f->SetOverlayAlphaMask(99, mask, 4, 4, 1); },
       E_INVALIDARG},
      {"RemoveOverlay", [&] { return f->RemoveOverlay(99); }, E_INVALIDARG},
      {"UpdateOverlay", [&] { return f->UpdateOverlay(99, &dc.dc, 0, 0, 4, 4, 1, 1); },
       E_INVALIDARG},
      {"UpdateOverlayMasked",
       [&] { return f->UpdateOverlayMasked(99, &dc.dc, 0, 0, 4, 4, mask, 4, 1, 1); }, E_INVALIDARG},
  };
  // Cases run in table order against one filter and its single overlay.
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.call;
  // No frame has passed yet, so the rate reads 0.
  EXPECT_EQ(f->GetFrameRate(&rate), S_OK);
  EXPECT_EQ(rate, 0.0);
}

// Any nonzero flag, including 5 and -1, reads back as 1.
TEST(EffectFilterState, FlipFlagIsStoredAsOneOrZero) {
  Filter f;
  for (auto [set, expected] : {std::pair{5, 1}, {0, 0}, {-1, 1}, {1, 1}}) {
    int got = -7;
    EXPECT_EQ(f->SetVerticalFlip(set), S_OK);
    EXPECT_EQ(f->GetVerticalFlip(&got), S_OK);
    EXPECT_EQ(got, expected) << set;
  }
}

// Built with width 0, so no format is connected yet. The input header carries height -480: the
// control interface reports 480, while the snapshot interface reports the signed -480 as given.
// Breaking the connection brings the snapshot back to E_FAIL.
TEST(EffectFilterState, VideoSizeOfBothInterfaces) {
  Filter f(0, 0);
  int w = -1, h = -1;
  EXPECT_EQ(f.snapshot()->GetVideoSize(&w, &h), E_FAIL) << "before the input is connected";
  f->setInputFormat({720, -480, 16, 691200});
  f->completeInputConnect();
  EXPECT_EQ(f->GetVideoSize(&w, &h), S_OK);
  EXPECT_EQ(std::pair(w, h), std::pair(720, 480));
  EXPECT_EQ(f.snapshot()->GetVideoSize(&w, &h), S_OK);
  EXPECT_EQ(std::pair(w, h), std::pair(720, -480));
  f->breakInputConnect();
  EXPECT_EQ(f.snapshot()->GetVideoSize(&w, &h), E_FAIL);
}

// A new overlay starts hidden, so the first frame passes unchanged and the reported length is the
// whole frame.
TEST(EffectFilterFrames, OverlayIsHiddenUntilShownAndRedrawKeepsPixels) {
  Filter f(16, 4);
  Surface white(4, 2, 255, 255, 255);
  int id = 0;
  ASSERT_EQ(f->AddOverlay(&white.dc, 2, 1, 4, 2, 0, &id), S_OK);
  std::vector<std::uint8_t> in = test::solidYuy2(16, 4);
  const std::vector<std::uint8_t> original = in;
  EXPECT_EQ(f.run(in), original) << "a fresh overlay is not drawn";
  EXPECT_EQ(f.length, original.size());

  // Runs a fresh copy of the original frame and checks every pixel's luma and chroma byte, inside
  // the overlay rectangle blended at the given alpha and untouched outside it.
  auto expectOverlay = [&](int alpha) {
    std::vector<std::uint8_t> frame = original;
    const std::vector<std::uint8_t> out = f.run(frame);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 16; ++col) {
        // The rectangle given to AddOverlay: columns 2 to 5, rows 1 and 2.
        const bool inside = row >= 1 && row < 3 && col >= 2 && col < 6;
        // Sixteen pixels per row at two bytes each, so row 1, column 2 sits at (16 + 2) * 2 = 36.
        const std::size_t at = (row * 16 + col) * 2;
        // White converts to Y 254, U 128, V 128.
        ASSERT_EQ(out[at], inside ? blended(original[at], 254, alpha) : original[at])
            << row << "," << col;
        ASSERT_EQ(out[at + 1], inside ? blended(original[at + 1], 128, alpha) : original[at + 1]);
      }
  };
  ASSERT_EQ(f->SetOverlayVisible(id, 1), S_OK);
  expectOverlay(255);
  // No device context: the pixels stay, only the alpha changes.
  ASSERT_EQ(f->UpdateOverlayBitmap(id, nullptr, 4, 2, 128), S_OK);
  expectOverlay(128);
  ASSERT_EQ(f->SetOverlayAlpha(id, 0x140), S_OK);  // low 8 bits: 64
  expectOverlay(64);
  int x, y, w, h;
  ASSERT_EQ(f->GetOverlayRect(id, &x, &y, &w, &h), S_OK);
  // Changing the alpha or the picture leaves the rectangle as it was added.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{2, 1, 4, 2}));
}

// One UpdateOverlay call swaps in a 6x1 black picture, moves it to (8, 3) and shows it; the height
// passed as -1 reads back as 1.
TEST(EffectFilterFrames, UpdateOverlayRedrawsMovesAndShows) {
  Filter f(16, 4);
  Surface white(4, 2, 255, 255, 255);
  Surface black(6, 1, 0, 0, 0);
  int id = 0;
  f->AddOverlay(&white.dc, 0, 0, 4, 2, 0, &id);
  ASSERT_EQ(f->UpdateOverlay(id, &black.dc, 8, 3, 6, -1, 255, 1), S_OK);
  int x, y, w, h, visible;
  f->GetOverlayRect(id, &x, &y, &w, &h);
  f->GetOverlayVisible(id, &visible);
  EXPECT_EQ((std::vector<int>{x, y, w, h, visible}), (std::vector<int>{8, 3, 6, 1, 1}));
  std::vector<std::uint8_t> in = test::solidYuy2(16, 4);
  const std::vector<std::uint8_t> out = f.run(in);
  // Pixel (8, 3) sits at (3 * 16 + 8) * 2 = 112.
  const std::size_t at = (3 * 16 + 8) * 2;
  // Black blends toward luma 0 and chroma 128, over the solid frame's 100 and 110.
  EXPECT_EQ(out[at], blended(100, 0, 255));
  EXPECT_EQ(out[at + 1], blended(110, 128, 255));
  EXPECT_EQ(out[0], 100) << "the old place is clear";
}

TEST(EffectFilterFrames, AlphaMaskSetsPerPixelAlpha) {
  Filter f(8, 2);
  Surface white(4, 2, 255, 255, 255);
  int id = 0;
  f->AddOverlay(&white.dc, 0, 0, 4, 2, 0, &id);
  f->SetOverlayVisible(id, 1);
  // Mask rows top to bottom, pitch 3: the fourth column keeps its alpha (255).
  const std::uint8_t mask[] = {0, 128, 255, 9, 64, 32, 16, 9};
  ASSERT_EQ(f->SetOverlayAlphaMask(id, mask, 4, 2, 255), S_OK);
  ASSERT_EQ(f->UpdateOverlayMasked(id, nullptr, 0, 0, 4, 2, mask, 3, 255, 1), S_OK);
  std::vector<std::uint8_t> in = test::solidYuy2(8, 2);
  const std::vector<std::uint8_t> out = f.run(in);
  // Row 1 starts at mask[3] because the masked update reads its rows 3 bytes apart. Column 3 reads
  // 9 in both rows, the values mask[3] and mask[7] give it when the earlier 4-wide mask call reads
  // rows 4 bytes apart.
  const int expectedAlpha[2][4] = {{0, 128, 255, 9}, {9, 64, 32, 9}};
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(out[(row * 8 + col) * 2], blended(100, 254, expectedAlpha[row][col]))
          << row << "," << col;
}

// The overlay must come out upright in the output even though the frame's rows are mirrored.
TEST(EffectFilterFrames, FlippedOutputShowsOverlaysUpright) {
  Filter f(8, 6);
  Surface pic(2, 2, 255, 255, 255);
  pic.set(0, 1, 0, 0, 0);  // bottom-left pixel black
  pic.set(1, 1, 0, 0, 0);
  int id = 0;
  f->AddOverlay(&pic.dc, 0, 0, 2, 2, 0, &id);
  f->SetOverlayVisible(id, 1);
  f->SetVerticalFlip(1);
  std::vector<std::uint8_t> in = test::solidYuy2(8, 6);
  // Width 8 gives 16 bytes per row; byte 8 is the luma of pixel 4, outside the 2-pixel-wide
  // overlay.
  for (int row = 0; row < 6; ++row) in[row * 16 + 8] = std::uint8_t(row);  // rows labelled
  const std::vector<std::uint8_t> out = f.run(in);
  EXPECT_EQ(out[0], blended(100, 254, 255)) << "overlay top row in output row 0";
  EXPECT_EQ(out[16], blended(100, 0, 255)) << "overlay bottom row in output row 1";
  // Output row r comes from input row 5 - r.
  for (int row = 0; row < 6; ++row) EXPECT_EQ(out[row * 16 + 8], 5 - row);
  // The input received the overlay mirrored; the held frame is that unflipped input.
  EXPECT_EQ(in[5 * 16], blended(100, 254, 255));
}

// The input is marked not writable, so the overlay may appear only in the output and in the held
// copy.
TEST(EffectFilterFrames, SharedInputIsNeverWritten) {
  Filter f(8, 2);
  Surface white(2, 2, 255, 255, 255);
  int id = 0;
  f->AddOverlay(&white.dc, 0, 0, 2, 2, 0, &id);
  f->SetOverlayVisible(id, 1);
  std::vector<std::uint8_t> in = test::solidYuy2(8, 2);
  const std::vector<std::uint8_t> original = in;
  const std::vector<std::uint8_t> out = f.run(in, /*writable=*/false);
  EXPECT_EQ(in, original);
  EXPECT_EQ(out[0], blended(100, 254, 255));
  Surface shot(8, 2, 1, 1, 1, 1);
  ASSERT_EQ(f.snapshot()->GetCurrentImage(&shot.dc), S_OK);
  EXPECT_NE(shot.pixel(0, 0)[0], shot.pixel(7, 0)[0]) << "the held frame carries the overlay";
}

// Each gap between start times gives 10^7 / gap: 400000 gives 25 and 200000 gives 50, and the
// third case reads 37.5, the mean of the two. Equal starts read infinity, a backward step reads
// -25, and the first sample reads 0. A sample without a start time leaves 0, and the next gap is
// measured from the last start that was given.
TEST(EffectFilterFrames, FrameRateFromStartTimes) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<std::int64_t> starts;  // -1: sample without a start time
    std::vector<double> rates;
  };
  const Case cases[] = {
      {{0, 400000, 800000}, {0.0, 25.0, 25.0}},
      {{0, 0, 400000}, {0.0, inf, 25.0}},
      {{0, 400000, 600000}, {0.0, 25.0, 37.5}},
      {{0, -1, 400000}, {0.0, 0.0, 25.0}},
      {{400000, 0}, {0.0, -25.0}},
  };
  for (const Case& c : cases) {
    Filter f(4, 2);
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
      std::vector<std::uint8_t> in = test::solidYuy2(4, 2);
      f.run(in, true, c.starts[i]);
      double rate = -99;
      f->GetFrameRate(&rate);
      EXPECT_EQ(rate, c.rates[i]) << "sample " << i;
    }
    // Completing the input connection again resets the estimate.
    f->completeInputConnect();
    double rate = -99;
    f->GetFrameRate(&rate);
    EXPECT_EQ(rate, 0.0) << "a new connection restarts the estimate";
  }
}

// The new header has 1024 pixels per row, with the picture placed in a 720x480 target. The black
// frame covers the whole buffer, row padding included, while the reported length is 480 rows of
// 1440 bytes, 691200. The rate estimate resets, but the held frame stays.
TEST(EffectFilterFrames, NewOutputTypeGivesOneBlackFrameAndNothingElse) {
  Filter f(720, 480);
  std::vector<std::uint8_t> in = test::solidYuy2(720, 480);
  f.run(in, true, 0);
  std::vector<std::uint8_t> out(2048 * 480, 0xEE);
  const std::size_t length = f->transformNewOutputType({1024, 480, 16, 2048 * 480},
                                                       {0, 0, 720, 480}, out.data(), out.size());
  EXPECT_EQ(length, 691200u);
  // Every byte of every 2048-byte row is checked: even bytes 0x10, odd bytes 0x80.
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], (i & 1) ? 0x80 : 0x10) << i;
  double rate = -1;
  f->GetFrameRate(&rate);
  EXPECT_EQ(rate, 0.0);
  EXPECT_TRUE(f->hasHeldFrame());

  // The next frame uses the new geometry: rows 2048 bytes apart, 1440 bytes each.
  std::vector<std::uint8_t> next = test::solidYuy2(720, 480, 50, 60, 70);
  std::fill(out.begin(), out.end(), 0xEE);
  InputFrame frame{.data = next.data(),
                   .size = next.size(),
                   .writable = true,
                   .hasStartTime = true,
                   .startTime = 400000};
  EXPECT_EQ(f->transform(frame, out.data(), out.size()), 691200u);
  // Byte 1439 is the last byte of output row 1 and holds 70, the third value given to solidYuy2;
  // byte 1440 starts the padding, which stays 0xEE.
  EXPECT_EQ(out[2048 + 1439], 70);
  EXPECT_EQ(out[2048 + 1440], 0xEE);
  f->GetFrameRate(&rate);
  EXPECT_EQ(rate, 25.0) << "the black frame fed no start time";
}

// Width 5 leaves the last column without a YUY2 pair.
TEST(EffectFilterSnapshot, HeldFrameUprightAndCleared) {
  Filter f(5, 3);  // odd width
  Surface shot(5, 3, 1, 2, 3, 4);
  EXPECT_EQ(f.snapshot()->GetCurrentImage(&shot.dc), E_FAIL) << "before the first frame";
  std::vector<std::uint8_t> in(5 * 3 * 2);
  // Luma 235 and chroma 128 on every pixel; the first pair is then set to 81, 90, 81, 240.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = (i % 2) ? 128 : 235;  // white
  const std::uint8_t red[4] = {81, 90, 81, 240};
  std::copy(red, red + 4, in.begin());  // top-left pair red
  f.run(in);
  EXPECT_EQ(f.snapshot()->GetCurrentImage(nullptr), E_POINTER);
  ASSERT_EQ(f.snapshot()->GetCurrentImage(&shot.dc), S_OK);
  // A snapshot pixel carries red in its third byte and 0 in its fourth. The odd last column reads
  // 0x80 in all four bytes, not the surface's prefill.
  const std::vector<std::uint8_t> redPixel = {0, 0, 255, 0}, whitePixel = {255, 255, 255, 0},
                                  grey = {0x80, 0x80, 0x80, 0x80};
  auto px = [&](int x, int y) {
    return std::vector<std::uint8_t>(shot.pixel(x, y), shot.pixel(x, y) + 4);
  };
  EXPECT_EQ(px(0, 0), redPixel);
  EXPECT_EQ(px(1, 0), redPixel);
  EXPECT_EQ(px(2, 0), whitePixel);
  EXPECT_EQ(px(0, 2), whitePixel);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(px(4, y), grey) << "odd last column";

  // A smaller surface is painted clipped, a larger one only at (0, 0).
  Surface small(2, 1);
  // The 2x1 surface receives only the top-left corner, which is red.
  EXPECT_EQ(f.snapshot()->GetCurrentImage(&small.dc), S_OK);
  EXPECT_EQ(std::vector<std::uint8_t>(small.pixel(0, 0), small.pixel(0, 0) + 4), redPixel);

  // Clearing the held frame makes the snapshot fail again.
  f->clearHeldFrame();
  EXPECT_EQ(f.snapshot()->GetCurrentImage(&shot.dc), E_FAIL) << "after a flush";
  f.run(in);
  // A new input type drops the held frame even though a frame has just been produced.
  f->setInputFormat({5, 3, 16, 30});
  EXPECT_EQ(f.snapshot()->GetCurrentImage(&shot.dc), E_FAIL) << "after a new input type";
}

// Both routes to IUnknown return the same pointer. Counting references: create gives 1, three
// successful QueryInterface calls make 4, and releasing the two IUnknown pointers leaves 2. So
// f->Release returns 1 and the snapshot's Release returns 0.
TEST(EffectFilterCom, InterfacesShareOneIdentity) {
  EffectFilter* f = EffectFilter::create();
  IUnknown* fromControl = nullptr;
  IEffectSnapshot* snap = nullptr;
  IUnknown* fromSnapshot = nullptr;
  ASSERT_EQ(f->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromControl)), S_OK);
  ASSERT_EQ(f->QueryInterface(IID_IEffectSnapshot, reinterpret_cast<void**>(&snap)), S_OK);
  ASSERT_EQ(snap->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromSnapshot)), S_OK);
  EXPECT_EQ(fromControl, fromSnapshot);
  // none points at itself, so reading nullptr afterwards proves that QueryInterface cleared it.
  void* none = &none;
  EXPECT_EQ(f->QueryInterface(IID{1, 2, 3, {4}}, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(f->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  fromControl->Release();
  fromSnapshot->Release();
  EXPECT_EQ(f->Release(), 1u) << "the snapshot interface still holds the object";
  EXPECT_EQ(snap->Release(), 0u);
}

TEST(EffectFilterCom, SetVerticalFlipIsSlot17) {
  Filter f;
  // What a caller that binds by position does: the 18th entry of the vtable.
  using Slot = HRESULT (*)(IEffectControl*, int);
  IEffectControl* control = f.get();
  // The object's first word is its vtable pointer; entry 17 is called as a plain function with the
  // interface pointer as its first argument.
  Slot slot = (*reinterpret_cast<Slot**>(control))[17];
  EXPECT_EQ(slot(control, 1), S_OK);
  // flip() reads back the flag set through the raw slot.
  EXPECT_TRUE(f->flip());
}

// Overlays added, moved, redrawn and removed from one thread while another streams frames.
TEST(EffectFilterThreads, OverlaysChangeWhileFramesStream) {
  Filter f(64, 48);
  std::atomic<bool> done{false};
  // Streams frames with rising start times and toggles the flip flag after every frame, until the
  // main thread sets done.
  std::thread streaming([&] {
    std::vector<std::uint8_t> in = test::solidYuy2(64, 48);
    std::vector<std::uint8_t> out(in.size());
    for (std::int64_t t = 0; !done.load(); t += 400000) {
      InputFrame frame{.data = in.data(),
                       .size = in.size(),
                       .writable = true,
                       .hasStartTime = true,
                       .startTime = t};
      f->transform(frame, out.data(), out.size());
      f->SetVerticalFlip(int(t / 400000) & 1);
    }
  });
  Surface pic(16, 16, 10, 200, 30);
  Surface shot(64, 48);
  std::vector<int> ids;
  // Positions run partly off the frame (x from -10, y from -5) with z orders 0 to 2; the results
  // of these calls go unchecked, and only the final count is tested.
  for (int i = 0; i < 400; ++i) {
    int id = 0;
    if (f->AddOverlay(&pic.dc, i % 70 - 10, i % 50 - 5, 16, 16, i % 3, &id) == S_OK)
      ids.push_back(id);
    f->SetOverlayVisible(id, 1);
    f->SetOverlayPosition(ids.front(), i % 60, i % 40);
    f->UpdateOverlay(ids.back(), &pic.dc, i % 50, 3, 8 + i % 9, 8, 128, 1);
    f->SetOverlayZOrder(ids[ids.size() / 2], i);
    f.snapshot()->GetCurrentImage(&shot.dc);
    // Once more than 12 ids are held the oldest is removed, so the list stays well under the
    // 20-overlay limit.
    if (ids.size() > 12) {
      f->RemoveOverlay(ids.front());
      ids.erase(ids.begin());
    }
  }
  // Stops the streaming loop; the join comes before the count is read.
  done = true;
  streaming.join();
  int count = 0;
  f->GetOverlayCount(&count);
  // Every successful add was recorded and every removal erased from ids, so the two counts match.
  EXPECT_EQ(count, int(ids.size()));
}

}  // namespace
}  // namespace kv::efl
