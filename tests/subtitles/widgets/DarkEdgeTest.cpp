// The dark rim's pixel arithmetic on hand-made pictures.
#include "subtitles/widgets/DarkEdge.h"

#include <gtest/gtest.h>

namespace kv::subtitles {
namespace {

constexpr QRgb kEdge = 0xFF141414;

QImage canvas() {
  QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

TEST(DarkEdgeTest, GrowsCoverageIntoASquareRimUnderTheLetters) {
  const struct {
    const char* name;
    QRgb letter;  // premultiplied, at (4, 4)
    int radius;
    int rimAlpha;  // expected alpha of the rim pixels
  } cases[] = {
      {"opaque, radius 1", qRgba(255, 0, 0, 255), 1, 255},
      {"opaque, radius 2", qRgba(0, 200, 0, 255), 2, 255},
      {"half covered", qRgba(64, 64, 64, 128), 1, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = canvas();
    image.setPixel(4, 4, c.letter);
    addDarkEdge(image, image.rect(), c.radius, kEdge);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        const QRgb p = image.pixel(x, y);
        const bool inRim = std::abs(x - 4) <= c.radius && std::abs(y - 4) <= c.radius;
        if (x == 4 && y == 4) {
          // Opaque letters stay as they are; a half-covered one gets the rim under it.
          if (qAlpha(c.letter) == 255)
            EXPECT_EQ(p, c.letter);
          else
            EXPECT_EQ(qAlpha(p), 128 + (128 * 127 + 127) / 255);
        } else if (inRim) {
          EXPECT_EQ(qAlpha(p), c.rimAlpha) << x << "," << y;
          EXPECT_NEAR(qRed(p), 0x14 * c.rimAlpha / 255, 1);
        } else {
          EXPECT_EQ(p, 0u) << x << "," << y;
        }
      }
  }
}

TEST(DarkEdgeTest, StaysInsideItsAreaAndIgnoresOtherFormats) {
  QImage image = canvas();
  image.setPixel(0, 0, qRgba(255, 255, 255, 255));
  image.setPixel(8, 8, qRgba(255, 255, 255, 255));
  // Only the bottom-right corner is worked on; the area may reach past the picture.
  addDarkEdge(image, QRect(6, 6, 20, 20), 1, kEdge);
  EXPECT_EQ(image.pixel(1, 1), 0u);
  EXPECT_EQ(qAlpha(image.pixel(7, 7)), 255);

  QImage rgb(9, 9, QImage::Format_RGB32);
  rgb.fill(Qt::white);
  const QImage before = rgb;
  addDarkEdge(rgb, rgb.rect(), 1, kEdge);
  EXPECT_EQ(rgb, before);
  QImage empty;
  addDarkEdge(empty, QRect(0, 0, 5, 5), 1, kEdge);  // no picture: nothing to do, no crash
}

}  // namespace
}  // namespace kv::subtitles
