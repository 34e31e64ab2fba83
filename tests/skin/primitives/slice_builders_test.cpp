/*
 * Tests building finished images from the frames of a strip: a nine-slice with a stretched or
 * tiled centre, a three-slice with a repeated middle, a whole frame stretched, a three-part frame
 * stretched sideways, and a frame cut out unchanged. Each builder takes a strip and a selector of
 * frame count and one-based index. Most also take a target size, and some take margins that say
 * where to slice.
 */
#include "skin/primitives/slice_builders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_text.h"

namespace tessalo::skin {
namespace {

using testing::ImageFromText;
using testing::TextOf;
using Picture = std::vector<std::string>;

// A 5x4 frame whose nine parts differ, with one-pixel borders; the centre is
// EFG over JKL. Frame 2 of the strip is frame 1 in lower-case letters ("q" for "m", which is
// taken).
const TPixelImage kStrip = ImageFromText({
    "ABBBCabbbc",
    "DEFGHdefgh",
    "DJKLHdjklh",
    "MNNNOqnnno",
});
// Every border of the nine-slice frames is one pixel wide.
constexpr TMargins kOnePixel{1, 1, 1, 1};

// Stretching the 3 x 2 centre to 6 x 3 samples rows at centres 0.33, 1.0 and 1.67, so E appears
// once and J twice. Tiling instead repeats EFG over JKL and cuts the last copy at the border. A
// target one pixel wide, narrower than the two side borders, shrinks whole rows of the frame and
// samples their middle column.
TEST(BuildNineSlice, StretchesOrTilesTheCentreOfTheChosenFrame) {
  struct Case {
    const char* name;
    Size target;
    int index;
    bool tile;
    Picture picture;
  } cases[] = {
      {"stretched centre",
       {8, 5},
       1,
       false,
       {"ABBBBBBC", "DEEFFGGH", "DJJKKLLH", "DJJKKLLH", "MNNNNNNO"}},
      {"tiled centre",
       {8, 5},
       1,
       true,
       {"ABBBBBBC", "DEFGEFGH", "DJKLJKLH", "DEFGEFGH", "MNNNNNNO"}},
      {"tiled centre cut at the borders",
       {7, 6},
       1,
       true,
       {"ABBBBBC", "DEFGEFH", "DJKLJKH", "DEFGEFH", "DJKLJKH", "MNNNNNO"}},
      {"second frame", {6, 4}, 2, false, {"abbbbc", "deffgh", "djkklh", "qnnnno"}},
      {"own size", {5, 4}, 1, false, {"ABBBC", "DEFGH", "DJKLH", "MNNNO"}},
      {"corners only", {2, 2}, 1, true, {"AC", "MO"}},
      {"too narrow for the side borders", {1, 5}, 1, false, {"B", "F", "K", "K", "N"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPixelImage result = BuildNineSlice(c.target, kStrip, kOnePixel, {2, c.index}, c.tile);
    EXPECT_EQ(result.Dimensions(), c.target);
    EXPECT_EQ(TextOf(result), c.picture);
  }
}

// The third selector field stacks frames top to bottom, so the lower 3 x 3 block is frame 2.
TEST(BuildNineSlice, ReadsStackedFrames) {
  const TPixelImage stacked = ImageFromText({"ABC", "DEF", "GHI", "abc", "def", "ghi"});
  EXPECT_EQ(TextOf(BuildNineSlice({4, 4}, stacked, kOnePixel, {2, 2, true}, false)),
            (Picture{"abbc", "deef", "deef", "ghhi"}));
}

// A target width of zero or less, a count of 0, an index past the count and an empty strip each
// give an empty image.
TEST(BuildNineSlice, GivesNothingWithoutATargetOrAFrame) {
  EXPECT_TRUE(BuildNineSlice({0, 5}, kStrip, kOnePixel, {2, 1}, false).IsEmpty());
  EXPECT_TRUE(BuildNineSlice({-3, 5}, kStrip, kOnePixel, {2, 1}, false).IsEmpty());
  EXPECT_TRUE(BuildNineSlice({8, 5}, kStrip, kOnePixel, {0, 1}, false).IsEmpty());
  EXPECT_TRUE(BuildNineSlice({8, 5}, kStrip, kOnePixel, {2, 3}, false).IsEmpty());
  EXPECT_TRUE(BuildNineSlice({8, 5}, TPixelImage(), kOnePixel, {1, 1}, false).IsEmpty());
}

// Height stretches the caps and the middle: in 'taller', each of the frame's 2 rows fills 2 target
// rows. In 'last repeat cut by the cap', copies of EF start at 1, 3 and 5, and B lands on column 6
// over the last F. When the caps fill the frame, the columns between them stay black ('.').
TEST(BuildThreeSlice, StretchesCapsAndRepeatsTheMiddleAcross) {
  const TPixelImage strip = ImageFromText({"AEFBaefb", "CGHDcghd"});
  struct Case {
    const char* name;
    Size target;
    int index;
    TMargins margins;
    Picture picture;
  } cases[] = {
      {"whole repeats", {8, 2}, 1, {1, 0, 1, 0}, {"AEFEFEFB", "CGHGHGHD"}},
      {"last repeat cut by the cap", {7, 2}, 1, {1, 0, 1, 0}, {"AEFEFEB", "CGHGHGD"}},
      {"taller", {5, 4}, 2, {1, 0, 1, 0}, {"aefeb", "aefeb", "cghgd", "cghgd"}},
      {"top and bottom margins unused", {4, 2}, 1, {1, 5, 1, 5}, {"AEFB", "CGHD"}},
      {"caps cover the frame: no middle", {6, 2}, 1, {2, 0, 2, 0}, {"AE..FB", "CG..HD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextOf(BuildThreeSlice(c.target, strip, {2, c.index}, c.margins)), c.picture);
  }
}

// Frame 2, which is 2 x 2, grows to 4 x 3. Shrunk to 1 x 1, frame 1 gives the pixel under its
// centre, D.
TEST(BuildFrameStretched, StretchesTheWholeChosenFrame) {
  const TPixelImage strip = ImageFromText({"ABab", "CDcd"});
  EXPECT_EQ(TextOf(BuildFrameStretched({4, 3}, strip, {2, 2})), (Picture{"aabb", "ccdd", "ccdd"}));
  EXPECT_EQ(TextOf(BuildFrameStretched({1, 1}, strip, {2, 1})), (Picture{"D"}));
}

// In frame 1 the middle BC widens to 6 columns between A and D. At width 3, narrower than the
// frame, the whole frame shrinks and samples columns 0, 2 and 3.
TEST(BuildHStretch3, StretchesThreePartsOrSqueezesTheWholeFrame) {
  const TPixelImage strip = ImageFromText({"ABCDabcd"});
  const TMargins margins{1, 0, 1, 0};
  EXPECT_EQ(TextOf(BuildHStretch3({8, 2}, strip, {2, 1}, margins)),
            (Picture{"ABBBCCCD", "ABBBCCCD"}));
  for (int index : {1, 2}) {
    SCOPED_TRACE(index);
    const Picture squeezed = TextOf(BuildHStretch3({3, 1}, strip, {2, index}, margins));
    EXPECT_EQ(squeezed, index == 1 ? Picture{"ACD"} : Picture{"acd"})
        << "all of the chosen frame, not its first columns";
  }
}

// An index past the three frames gives an empty image.
TEST(ExtractFrame, CutsOutTheFrameAtItsOwnSize) {
  const TPixelImage strip = ImageFromText({"ABCabcxyz", "DEFdefuvw"});
  EXPECT_EQ(TextOf(ExtractFrame(strip, {3, 2})), (Picture{"abc", "def"}));
  EXPECT_TRUE(ExtractFrame(strip, {3, 4}).IsEmpty());
}

}  // namespace
}  // namespace tessalo::skin
