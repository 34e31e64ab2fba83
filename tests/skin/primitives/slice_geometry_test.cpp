/*
 * Tests the rectangle arithmetic the builders rest on: where a frame lies in a strip, how an area
 * is tiled with a source, and which source and target rectangles the nine-slice, three-slice and
 * three-part stretch layouts copy, plus where a glyph is centred. Each TCopyPiece pairs a from
 * rectangle in the source with the to rectangle it fills. Most layouts are compared unordered, so
 * only the set of pieces matters.
 */
#include "skin/primitives/slice_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "image_text.h"

namespace tessalo::skin {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Frame width is the image width divided by the count, with the remainder dropped: 101 / 5 = 20,
// so frame 5 covers x 80..99 and column 100 is unused. Stacked strips divide the height instead: 9
// / 2 = 4 puts frame 2 at y 4. A count or index out of range, or frames of zero width, give no
// frame.
TEST(LocateFrame, FindsTheFrameInSideBySideAndStackedStrips) {
  struct Case {
    const char* name;
    Size image;
    TFrameSelector selector;
    std::optional<Rect> frame;
  } cases[] = {
      {"second of five in 100 columns reads 20..39", {100, 16}, {5, 2, false}, Rect{20, 0, 20, 16}},
      {"first", {100, 16}, {5, 1, false}, Rect{0, 0, 20, 16}},
      {"a spare column is never used", {101, 10}, {5, 5, false}, Rect{80, 0, 20, 10}},
      {"stacked", {16, 100}, {5, 3, true}, Rect{0, 40, 16, 20}},
      {"stacked ignores the width", {7, 9}, {2, 2, true}, Rect{0, 4, 7, 4}},
      {"no frames", {100, 16}, {0, 1, false}, std::nullopt},
      {"negative count", {100, 16}, {-2, 1, false}, std::nullopt},
      {"index 0", {100, 16}, {5, 0, false}, std::nullopt},
      {"index past the count", {100, 16}, {5, 6, false}, std::nullopt},
      {"narrower than the count", {3, 16}, {5, 1, false}, std::nullopt},
      {"empty image", {0, 0}, {1, 1, false}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LocateFrame(c.image, c.selector), c.frame);
  }
}

// Tiles start at the area's top-left and step by the source size, here at columns 1, 4 and 7 and
// rows 1 and 4. The last column and row are cut to what is left, 1 pixel each, and cut pieces keep
// the source's top-left corner.
TEST(TilePieces, CutsTheLastRowAndColumnAtTheArea) {
  EXPECT_THAT(TilePieces({1, 1, 7, 4}, {10, 20, 3, 3}),
              UnorderedElementsAreArray(std::vector<TCopyPiece>{
                  {{10, 20, 3, 3}, {1, 1, 3, 3}},
                  {{10, 20, 3, 3}, {4, 1, 3, 3}},
                  {{10, 20, 1, 3}, {7, 1, 1, 3}},
                  {{10, 20, 3, 1}, {1, 4, 3, 1}},
                  {{10, 20, 3, 1}, {4, 4, 3, 1}},
                  {{10, 20, 1, 1}, {7, 4, 1, 1}},
              }));
  EXPECT_THAT(TilePieces({0, 0, 6, 2}, {0, 0, 3, 2}),
              UnorderedElementsAreArray(std::vector<TCopyPiece>{
                  {{0, 0, 3, 2}, {0, 0, 3, 2}},
                  {{0, 0, 3, 2}, {3, 0, 3, 2}},
              }))
      << "an exact fit has no cut pieces";
  EXPECT_THAT(TilePieces({0, 0, 5, 5}, {0, 0, 0, 3}), IsEmpty()) << "an empty source never ends";
  // Areas of zero height, or of negative width, give no pieces either.
  EXPECT_THAT(TilePieces({0, 0, 5, 0}, {0, 0, 2, 2}), IsEmpty());
  EXPECT_THAT(TilePieces({0, 0, -4, 5}, {0, 0, 2, 2}), IsEmpty());
}

// In the 10 x 4 target, the centre source at x 7..8, y 1..3 stretches to target x 2..8, y 1. When
// the target is narrower than left plus right (2 < 3), each row band takes the frame's full width.
// When it is lower than top plus bottom, each column band takes the frame's full height. When both
// hold, one piece stretches the whole frame. At exactly the border sizes only the four corners
// remain, because edges and centre would be empty.
TEST(NineSlicePieces, PlacesCornersEdgesAndCentre) {
  // The second of two 5x6 frames; margins left 2, top 1, right 1, bottom 2.
  const Rect frame{5, 0, 5, 6};
  const TMargins margins{2, 1, 1, 2};
  struct Case {
    const char* name;
    Size target;
    std::vector<TCopyPiece> pieces;
  } cases[] = {
      {"all nine pieces",
       {10, 4},
       {
           {{5, 0, 2, 1}, {0, 0, 2, 1}},  // top-left corner
           {{9, 0, 1, 1}, {9, 0, 1, 1}},  // top-right corner
           {{5, 4, 2, 2}, {0, 2, 2, 2}},  // bottom-left corner
           {{9, 4, 1, 2}, {9, 2, 1, 2}},  // bottom-right corner
           {{5, 1, 2, 3}, {0, 1, 2, 1}},  // left edge
           {{7, 0, 2, 1}, {2, 0, 7, 1}},  // top edge
           {{9, 1, 1, 3}, {9, 1, 1, 1}},  // right edge
           {{7, 4, 2, 2}, {2, 2, 7, 2}},  // bottom edge
           {{7, 1, 2, 3}, {2, 1, 7, 1}},  // centre
       }},
      {"narrower than left and right borders: no side borders",
       {2, 4},
       {
           {{5, 0, 5, 1}, {0, 0, 2, 1}},
           {{5, 4, 5, 2}, {0, 2, 2, 2}},
           {{5, 1, 5, 3}, {0, 1, 2, 1}},
       }},
      {"lower than top and bottom borders: no top or bottom",
       {10, 2},
       {
           {{5, 0, 2, 6}, {0, 0, 2, 2}},
           {{9, 0, 1, 6}, {9, 0, 1, 2}},
           {{7, 0, 2, 6}, {2, 0, 7, 2}},
       }},
      {"smaller than the borders both ways: the frame stretched edge to edge",
       {2, 2},
       {{{5, 0, 5, 6}, {0, 0, 2, 2}}}},
      {"exactly the borders: corners only",
       {3, 3},
       {
           {{5, 0, 2, 1}, {0, 0, 2, 1}},
           {{9, 0, 1, 1}, {2, 0, 1, 1}},
           {{5, 4, 2, 2}, {0, 1, 2, 2}},
           {{9, 4, 1, 2}, {2, 1, 1, 2}},
       }},
      {"empty target", {0, 0}, {}},
      {"no height", {10, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(NineSlicePieces(c.target, frame, margins, false),
                UnorderedElementsAreArray(c.pieces));
  }
}

// Negative margins are treated as zero: in both cases one piece maps the whole frame onto the
// whole target.
TEST(NineSlicePieces, ZeroAndNegativeMarginsLeaveOnlyTheCentre) {
  const Rect frame{0, 0, 4, 4};
  const std::vector<TCopyPiece> whole{{{0, 0, 4, 4}, {0, 0, 9, 7}}};
  EXPECT_THAT(NineSlicePieces({9, 7}, frame, {0, 0, 0, 0}, false), ElementsAreArray(whole));
  EXPECT_THAT(NineSlicePieces({9, 7}, frame, {-3, -1, 0, -2}, false), ElementsAreArray(whole));
}

// Corners and edges start at other source corners, so only centre pieces come from 1,1. The
// centre's 7 x 4 area holds 3 x 2 tiles of 3 x 3.
TEST(NineSlicePieces, ATiledCentreRepeatsAtItsOwnSize) {
  const std::vector<TCopyPiece> pieces = NineSlicePieces({9, 6}, {0, 0, 5, 5}, {1, 1, 1, 1}, true);
  std::vector<TCopyPiece> centre;
  for (const TCopyPiece& piece : pieces) {
    if (piece.from.left == 1 && piece.from.top == 1) {
      centre.push_back(piece);
    }
  }
  EXPECT_THAT(centre, UnorderedElementsAreArray(TilePieces({1, 1, 7, 4}, {1, 1, 3, 3})));
  EXPECT_EQ(pieces.size(), 8u + 6u) << "four corners, four edges, six tiles";
}

// The top and bottom margins, 7 and 9, play no part, and heights stretch from 3 to the target's
// height. Middle copies 3 columns wide start after the left cap, at 1, 4 and 7, and the last one
// runs to 10, past the right cap's start at 9. When the caps together reach the frame width, only
// the caps remain, with the right cap set against the target's right edge; when they are wider,
// the two caps overlap in the source. Without caps the whole frame repeats, and its second copy
// starts at 5 at full width.
TEST(ThreeSlicePieces, RepeatsTheMiddleBetweenStretchedCaps) {
  const Rect frame{5, 0, 5, 3};  // second frame of a strip; middle columns 6..8
  struct Case {
    const char* name;
    Size target;
    TMargins margins;
    std::vector<TCopyPiece> pieces;
  } cases[] = {
      {"middle three times, the last cut by the right cap",
       {10, 6},
       {1, 7, 1, 9},
       {
           {{5, 0, 1, 3}, {0, 0, 1, 6}},
           {{6, 0, 3, 3}, {1, 0, 3, 6}},
           {{6, 0, 3, 3}, {4, 0, 3, 6}},
           {{6, 0, 3, 3}, {7, 0, 3, 6}},
           {{9, 0, 1, 3}, {9, 0, 1, 6}},
       }},
      {"one middle copy exactly",
       {5, 3},
       {1, 0, 1, 0},
       {
           {{5, 0, 1, 3}, {0, 0, 1, 3}},
           {{6, 0, 3, 3}, {1, 0, 3, 3}},
           {{9, 0, 1, 3}, {4, 0, 1, 3}},
       }},
      {"caps as wide as the frame: no middle",
       {20, 3},
       {3, 0, 2, 0},
       {
           {{5, 0, 3, 3}, {0, 0, 3, 3}},
           {{8, 0, 2, 3}, {18, 0, 2, 3}},
       }},
      {"caps wider than the frame: no middle",
       {20, 3},
       {4, 0, 4, 0},
       {
           {{5, 0, 4, 3}, {0, 0, 4, 3}},
           {{6, 0, 4, 3}, {16, 0, 4, 3}},
       }},
      {"no caps",
       {7, 2},
       {0, 0, 0, 0},
       {
           {{5, 0, 5, 3}, {0, 0, 5, 2}},
           {{5, 0, 5, 3}, {5, 0, 5, 2}},
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(ThreeSlicePieces(c.target, frame, c.margins), UnorderedElementsAreArray(c.pieces));
  }
}

// Left margin 1 and right margin 2 split the 5-wide frame into parts of 1, 2 and 2. Only the
// middle part widens, to 6 in a 9-wide target. A target narrower than the frame takes the whole
// frame as one piece.
TEST(HStretch3Pieces, StretchesThreePartsOrSqueezesAWideFrameWhole) {
  const Rect frame{5, 0, 5, 3};
  struct Case {
    const char* name;
    Size target;
    std::vector<TCopyPiece> pieces;
  } cases[] = {
      {"wider target",
       {9, 4},
       {
           {{5, 0, 1, 3}, {0, 0, 1, 4}},
           {{6, 0, 2, 3}, {1, 0, 6, 4}},
           {{8, 0, 2, 3}, {7, 0, 2, 4}},
       }},
      {"as wide as the frame",
       {5, 1},
       {
           {{5, 0, 1, 3}, {0, 0, 1, 1}},
           {{6, 0, 2, 3}, {1, 0, 2, 1}},
           {{8, 0, 2, 3}, {3, 0, 2, 1}},
       }},
      {"narrower target", {4, 2}, {{{5, 0, 5, 3}, {0, 0, 4, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(HStretch3Pieces(c.target, frame, {1, 9, 2, 9}),
                UnorderedElementsAreArray(c.pieces));
  }
}

// The cases fit left = target.left + (target.width − glyph.width) / 2, with the division truncated
// toward zero. For 7 − 12 = −5 this gives −2, so x is 8, with 2 pixels overhanging on the left and
// 3 on the right. For 8 − 3 = 5 it gives 2, leaving 2 pixels on the left and 3 on the right. An
// empty target at 0,0 with a 3 x 3 glyph gives −1.
TEST(CentredGlyphRect, PutsTheOddPixelRightAndBelowEvenWhenOverhanging) {
  struct Case {
    Rect target;
    Size glyph;
    Rect place;
  } cases[] = {
      {{10, 20, 7, 7}, {12, 12}, {8, 18, 12, 12}},  // overhang 2 left, 3 right
      {{0, 0, 8, 9}, {3, 4}, {2, 2, 3, 4}},
      {{5, 5, 4, 4}, {4, 4}, {5, 5, 4, 4}},
      {{0, 0, 0, 0}, {3, 3}, {-1, -1, 3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredGlyphRect(c.target, c.glyph), c.place)
        << "glyph " << c.glyph.width << "x" << c.glyph.height;
  }
}

}  // namespace
}  // namespace tessalo::skin
