/*
 * Checks that RegionFromBitmap turns an image into a window region that leaves out key-coloured
 * pixels, with the region moved by the given offset. Pixels within kFrameKeyTolerance of the key
 * are cut out: the cases show that a key with green 1 is removed and one with green 2 is kept. It
 * also covers an image with more rectangles than one batch holds, and an all-key image.
 */
#include "skin/primitives/win32/window_region.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "image_text.h"
#include "skin/primitives/colour_arithmetic.h"

namespace tessalo::skin {
namespace {

using testing::ImageFromText;

TEST(RegionFromBitmap, CutsOutMagentaWithinTheFramesTolerance) {
  TPixelImage image = ImageFromText({
      "*AB*",
      "m***",
  });
  image.SetPixel(3, 1, 0xFF02FF);  // magenta with green 2
  // The offset 5,7 maps image pixel (x, y) to (5 + x, 7 + y), so the opaque A and B of row 0 land
  // at x 6 and 7 on row 7.
  UniqueRegion region = RegionFromBitmap(image, 5, 7, kFrameKeyTolerance, kKeyColour);
  ASSERT_TRUE(region);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {
      {5, 7, false}, {6, 7, true}, {7, 7, true}, {8, 7, false}, {5, 8, false},  // green 1: cut out
      {8, 8, true},                                                             // green 2: kept
      {1, 0, false},  // the offset moved everything
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PtInRegion(region.Get(), c.x, c.y) != FALSE, c.inside)
        << "point " << c.x << "," << c.y;
  }
}

TEST(RegionFromBitmap, UnitesMoreRectanglesThanOneBatchHolds) {
  // Every other column is key: 50 runs a row, 2500 in all.
  TPixelImage image(100, 50, ImageFromText({"A"}).Pixel(0, 0));
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); x += 2) {
      image.SetPixel(x, y, kKeyColour);
    }
  }
  // Every even column is key, so the opaque columns are 1, 3, ..., 99. The offset -1 moves them to
  // 0, 2, ..., 98, which gives the box edges 0 and 99.
  UniqueRegion region = RegionFromBitmap(image, -1, 0, kFrameKeyTolerance, kKeyColour);
  ASSERT_TRUE(region);
  RECT box{};
  EXPECT_EQ(GetRgnBox(region.Get(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 99);
  EXPECT_EQ(box.bottom, 50);
  for (int y : {0, 39, 40, 49}) {  // row 40 starts the second batch
    SCOPED_TRACE(y);
    EXPECT_TRUE(PtInRegion(region.Get(), 0, y));
    EXPECT_TRUE(PtInRegion(region.Get(), 98, y));
    EXPECT_FALSE(PtInRegion(region.Get(), 1, y));
  }
}

// The call still returns a region handle, but the region is empty.
TEST(RegionFromBitmap, AnAllKeyPictureGivesAnEmptyRegion) {
  UniqueRegion region =
      RegionFromBitmap(ImageFromText({"**", "*m"}), 0, 0, kFrameKeyTolerance, kKeyColour);
  // A null handle would fail here, so an all-key picture must not be treated as an error.
  ASSERT_TRUE(region);
  RECT box{};
  EXPECT_EQ(GetRgnBox(region.Get(), &box), NULLREGION);
}

}  // namespace
}  // namespace tessalo::skin
