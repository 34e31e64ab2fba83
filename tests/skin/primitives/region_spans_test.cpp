/*
 * Tests key-colour matching with a tolerance per channel, and the turning of an image's non-key
 * pixels into one-row rectangles. MatchesKey decides which pixels count as key, and RegionSpans
 * applies that test pixel by pixel, so a change of tolerance changes which runs survive.
 */
#include "skin/primitives/region_spans.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "image_text.h"
#include "skin/primitives/colour_arithmetic.h"

namespace tessalo::skin {
namespace {

using ::testing::ElementsAreArray;
using testing::ImageFromText;
using ::testing::IsEmpty;

// A channel matches when it lies between the key's value and that value plus its tolerance.
// Anything below the key fails, so 254 against 255 is rejected.
TEST(MatchesKey, EachChannelMayLieUpToItsToleranceAboveTheKey) {
  struct Case {
    uint32_t red, green, blue;
    uint32_t key;
    TKeyTolerance tolerance;
    bool matches;
  } cases[] = {
      {255, 0, 255, kKeyColour, kFrameKeyTolerance, true},
      {255, 1, 255, kKeyColour, kFrameKeyTolerance, true},
      {255, 2, 255, kKeyColour, kFrameKeyTolerance, false},
      {254, 0, 255, kKeyColour, kFrameKeyTolerance, false},  // below the key
      {255, 0, 254, kKeyColour, kFrameKeyTolerance, false},
      {255, 1, 255, kKeyColour, {0, 0, 0}, false},
      {5, 0, 2, 0x000000, {2, 0, 5}, true},  // blue 2, red 5
      {6, 0, 0, 0x000000, {2, 0, 5}, false},
      {0, 0, 3, 0x000000, {2, 0, 5}, false},
      {0, 1, 0, 0x000000, {2, 0, 5}, false},
      {255, 255, 255, 0xFFFFFF, {300, 300, 300}, true},  // capped, not wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.red << "," << c.green << "," << c.blue << " key " << std::hex << c.key);
    EXPECT_EQ(MatchesKey(MakeColour(c.red, c.green, c.blue), c.key, c.tolerance), c.matches);
  }
}

// Runs never merge across rows and come out row by row, left to right. Row 0 keeps only A and B at
// x 1..2, which the offset 10,20 moves to {11, 20, 2, 1}. A row made only of key pixels gives
// nothing.
TEST(RegionSpans, OneRectanglePerRunOfKeptPixelsMovedByTheOffset) {
  // 'm' is magenta with green 1.
  const TPixelImage image = ImageFromText({
      "*AB*m*",
      "******",
      "C**DEF",
      "GHIJKL",
  });
  EXPECT_THAT(RegionSpans(image, 10, 20, kFrameKeyTolerance, kKeyColour),
              ElementsAreArray(std::vector<Rect>{
                  {11, 20, 2, 1},
                  {10, 22, 1, 1},
                  {13, 22, 3, 1},
                  {10, 23, 6, 1},
              }));
  // With zero tolerance, the 'm' at x 4 becomes a run of its own.
  EXPECT_THAT(RegionSpans(image, 0, 0, {0, 0, 0}, kKeyColour), ElementsAreArray(std::vector<Rect>{
                                                                   {1, 0, 2, 1},
                                                                   {4, 0, 1, 1},
                                                                   {0, 2, 1, 1},
                                                                   {3, 2, 3, 1},
                                                                   {0, 3, 6, 1},
                                                               }))
      << "without tolerance green 1 is kept";
  // A picture made only of key and near-key pixels gives no rectangles, and so does an empty
  // image.
  EXPECT_THAT(RegionSpans(ImageFromText({"**", "m*"}), 0, 0, kFrameKeyTolerance, kKeyColour),
              IsEmpty());
  EXPECT_THAT(RegionSpans(TPixelImage(), 0, 0, kFrameKeyTolerance, kKeyColour), IsEmpty());
}

}  // namespace
}  // namespace tessalo::skin
