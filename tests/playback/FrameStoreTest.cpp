// The frame sink and its store on a real pipeline: the frame the window paints is the sink's
// own buffer, so it has to stay whole after the pipeline that made it is gone.
#include "playback/VideoWindow.h"

#include "SolidFrames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kv::playback {
namespace {

using test::playSolidColour;

TEST(FrameStoreTest, KeptFrameOutlivesItsPipelineWithPixelsAndAspect) {
  ASSERT_EQ(setenv("KORVANEDVD_SINK_SYNC", "0", 1), 0);
  // An odd width: rows are not a multiple of 16 bytes, so any stride mix-up shows.
  constexpr int kWidth = 321, kHeight = 123;
  FrameStore store;
  std::shared_ptr<const VideoFrame> seenByReceiver;
  store.setCallback([&](std::shared_ptr<const VideoFrame> f) { seenByReceiver = std::move(f); });
  playSolidColour(store, "BGRx", kWidth, kHeight, 16, 11, 5);

  EXPECT_EQ(store.frameCount(), 1 + 5) << "the preroll picture, then every played one";
  const auto frame = store.last();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame, seenByReceiver) << "the receiver gets the stored frame, not a copy";
  EXPECT_EQ(frame->width, kWidth);
  EXPECT_EQ(frame->height, kHeight);
  EXPECT_EQ(frame->parNumerator, 16);
  EXPECT_EQ(frame->parDenominator, 11);
  EXPECT_EQ(frame->timestampNs, 4 * GST_SECOND / 25);
  EXPECT_EQ(frame->durationNs, static_cast<std::int64_t>(GST_SECOND / 25));
  const GstVideoFrame& mapped = frame->mapped();
  ASSERT_EQ(GST_VIDEO_FRAME_FORMAT(&mapped), GST_VIDEO_FORMAT_BGRx);
  const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, 0);
  ASSERT_GE(stride, 4 * kWidth);
  const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, 0));
  // Every pixel, read after the pipeline is gone (a sanitizer build sees any use after free).
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < kWidth; ++x)
      wrong += row[4 * x] != 0xc0 || row[4 * x + 1] != 0x40 || row[4 * x + 2] != 0x20;
  }
  EXPECT_EQ(wrong, 0);

  // Forgetting the frames releases the buffer once the last holder lets go.
  store.reset();
  EXPECT_FALSE(store.last());
  EXPECT_EQ(store.frameCount(), 0);
  EXPECT_EQ(pixels[0], 0xc0) << "a holder keeps its frame after the store forgot it";
}

}  // namespace
}  // namespace kv::playback
