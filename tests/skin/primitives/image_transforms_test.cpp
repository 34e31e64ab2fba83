/*
 * Tests mirroring, flipping, quarter turns and key-colour replacement on TPixelImage, using a 2 x
 * 3 picture whose letters show where each pixel lands.
 */
#include "skin/primitives/image_transforms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_text.h"

namespace tessalo::skin {
namespace {

using testing::ColourOf;
using testing::ImageFromText;
using testing::TextOf;
using Picture = std::vector<std::string>;

// Two columns, three rows: a swapped width and height or a turn the wrong way shows.
const TPixelImage kTall = ImageFromText({"AB", "CD", "EF"});

// A counter-clockwise turn puts the right column B D F on top. A clockwise turn puts the left
// column, read upward as E C A, on top.
TEST(ImageTransforms, MirrorFlipAndQuarterTurns) {
  struct Case {
    const char* name;
    TPixelImage (*transform)(const TPixelImage&);
    Picture picture;
  } cases[] = {
      {"mirror", MirrorH, {"BA", "DC", "FE"}},
      {"flip", FlipV, {"EF", "CD", "AB"}},
      {"counter-clockwise", RotateCCW, {"BDF", "ACE"}},
      {"clockwise", RotateCW, {"ECA", "FDB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextOf(c.transform(kTall)), c.picture);
  }
}

// Two clockwise turns equal a mirror plus a flip, and an empty image turns into an empty image.
TEST(ImageTransforms, TurnsUndoEachOther) {
  EXPECT_EQ(RotateCW(RotateCCW(kTall)), kTall);
  EXPECT_EQ(RotateCW(RotateCW(kTall)), FlipV(MirrorH(kTall)));
  EXPECT_EQ(RotateCCW(TPixelImage()), TPixelImage());
}

// 'm' differs from the key only by one in green, and it is left as it is.
TEST(ReplaceKeyColour, ReplacesOnlyExactMagenta) {
  const TPixelImage image = ImageFromText({"*m", "A*", "**"});
  EXPECT_EQ(TextOf(ReplaceKeyColour(image, ColourOf('R'))), (Picture{"Rm", "AR", "RR"}));
}

}  // namespace
}  // namespace tessalo::skin
