/*
 * Tests pixel copying between TPixelImage values: nearest-pixel scaling from one rectangle to
 * another, keyed and opaque placement of a small image, bounds-checked cropping, and the image
 * constructor's size checks. Pictures are written and read back with the text helpers, so expected
 * results are letter grids.
 */
#include "skin/primitives/image_copy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "image_text.h"
#include "skin/primitives/colour_arithmetic.h"

namespace tessalo::skin {
namespace {

using testing::ImageFromText;
using testing::TextOf;
using Picture = std::vector<std::string>;

TEST(StretchCopy, TakesThePixelUnderEachTargetPixelsCentre) {
  const TPixelImage source = ImageFromText({"ABCDEF", "GHIJKL"});
  struct Case {
    const char* name;
    Rect to;
    Rect from;
    Picture picture;  // over a 4x2 target of Z
  } cases[] = {
      {"halved", {0, 0, 3, 1}, {0, 0, 6, 1}, {"BDFZ", "ZZZZ"}},
      {"doubled", {0, 0, 4, 2}, {1, 0, 2, 1}, {"BBCC", "BBCC"}},
      {"one to one", {1, 0, 2, 2}, {3, 0, 2, 2}, {"ZDEZ", "ZJKZ"}},
      {"cut at the target's left and bottom", {-2, 1, 4, 4}, {0, 0, 4, 2}, {"ZZZZ", "CDZZ"}},
      {"source columns outside the image leave the target",
       {0, 0, 4, 1},
       {-1, 0, 4, 1},
       {"ZABC", "ZZZZ"}},
      {"empty source", {0, 0, 4, 2}, {0, 0, 0, 2}, {"ZZZZ", "ZZZZ"}},
      {"empty target rectangle", {0, 0, -4, 2}, {0, 0, 2, 2}, {"ZZZZ", "ZZZZ"}},
      {"wholly outside", {4, 0, 3, 2}, {0, 0, 3, 2}, {"ZZZZ", "ZZZZ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelImage target = ImageFromText({"ZZZZ", "ZZZZ"});
    StretchCopy(target, c.to, source, c.from);
    EXPECT_EQ(TextOf(target), c.picture);
  }
}

// At -1,1 only the glyph's right column lands, at x 0, and only its A is not the key. At 3,2 the
// one pixel that lands is the key, so nothing changes.
TEST(CopyTransparent, LeavesOnlyExactKeyPixelsOut) {
  // 'm' is magenta with green 1: not the key.
  const TPixelImage glyph = ImageFromText({"*A", "m*", "B*"});
  struct Case {
    int x, y;
    Picture picture;
  } cases[] = {
      {1, 0, {"ZZAZ", "ZmZZ", "ZBZZ"}},
      {-1, 1, {"ZZZZ", "AZZZ", "ZZZZ"}},
      {3, 2, {"ZZZZ", "ZZZZ", "ZZZZ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y);
    TPixelImage target = ImageFromText({"ZZZZ", "ZZZZ", "ZZZZ"});
    CopyTransparent(target, c.x, c.y, glyph, kKeyColour);
    EXPECT_EQ(TextOf(target), c.picture);
  }
  TPixelImage target = ImageFromText({"ZZ", "ZZ", "ZZ"});
  CopyOpaque(target, 0, 0, glyph);
  EXPECT_EQ(TextOf(target), (Picture{"*A", "m*", "B*"})) << "an opaque copy keeps the key";
}

// The whole area must lie inside the image. An area reaching one column past the right edge, or
// starting at -1, throws std::out_of_range instead of being clipped.
TEST(Crop, RefusesAreasOutsideTheImage) {
  const TPixelImage image = ImageFromText({"ABC", "DEF"});
  EXPECT_EQ(TextOf(Crop(image, {1, 1, 2, 1})), (Picture{"EF"}));
  EXPECT_THROW(Crop(image, {2, 0, 2, 1}), std::out_of_range);
  EXPECT_THROW(Crop(image, {-1, 0, 1, 1}), std::out_of_range);
}

// A pixel vector must hold exactly width × height entries, and a negative size is not read as
// empty in that case. Given a size alone, any dimension of zero or less yields an empty 0 x 0
// image.
TEST(TPixelImage, RefusesPixelCountsThatDoNotMatchItsSize) {
  EXPECT_THROW(TPixelImage(2, 3, std::vector<uint32_t>(5)), std::invalid_argument);
  EXPECT_THROW(TPixelImage(-1, -1, std::vector<uint32_t>(1)), std::invalid_argument);
  EXPECT_TRUE(TPixelImage(-4, 3).IsEmpty());
  EXPECT_EQ(TPixelImage(3, 0).Dimensions(), (Size{0, 0}));
}

}  // namespace
}  // namespace tessalo::skin
