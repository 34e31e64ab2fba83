/*
 * Tests gradient colour lists, their fixed-size cache and the clipped painting of a gradient into
 * an image. GradientList gives the colour for each line. TGradientCache hands out such lists and
 * reports through NextSlot where it will store the next computed one. VisibleGradientLines picks
 * the lines a clip box leaves visible. FillGradient, given a cache, paints a rectangle's visible
 * lines with the list's entries.
 */
#include "skin/primitives/gradient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "skin/primitives/colour_arithmetic.h"

namespace tessalo::skin {
namespace {

using ::testing::ElementsAreArray;

// Shorthand for a colour whose only nonzero channel is the first MakeColour argument, so gradient
// steps read as plain numbers.
uint32_t Red(uint32_t value) {
  return MakeColour(value, 0, 0);
}

// One colour gives the midpoint: 0 and 255 give 127, but 255 and 0 give 128, both 127 away from
// the first. Two colours give just the two ends. From three colours on, the first entry is the
// first colour, and a falling run ends at 1, not 0.
TEST(GradientList, StepsEachChannelTruncatingTowardZero) {
  struct Case {
    const char* name;
    int n;
    uint32_t first, last;
    std::vector<uint32_t> colours;
  } cases[] = {
      {"one colour is the midpoint", 1, 0x000000, 0xFFFFFF, {0x7F7F7F}},
      {"a falling midpoint truncates toward the first", 1, 0xFFFFFF, 0x000000, {0x808080}},
      {"midpoint per channel",
       1,
       MakeColour(10, 200, 0),
       MakeColour(20, 100, 255),
       {MakeColour(15, 150, 127)}},
      {"two colours are the ends", 2, Red(0), Red(255), {Red(0), Red(255)}},
      {"rising", 3, Red(0), Red(255), {Red(0), Red(128), Red(255)}},
      {"falling stops short of the end", 3, Red(255), Red(0), {Red(255), Red(128), Red(1)}},
      {"rounded steps", 4, Red(0), Red(10), {Red(0), Red(3), Red(7), Red(10)}},
      {"channels apart",
       2,
       MakeColour(1, 2, 3),
       MakeColour(4, 5, 6),
       {MakeColour(1, 2, 3), MakeColour(4, 5, 6)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(GradientList(c.n, c.first, c.last), ElementsAreArray(c.colours));
  }
}

// Lengths of zero and below raise EAssertionFailed with the bare message instead of returning an
// empty list.
TEST(GradientList, ANonPositiveLengthIsAnAssertionFailure) {
  for (int n : {0, -3}) {
    try {
      GradientList(n, 0, 0xFFFFFF);
      ADD_FAILURE() << "no exception for " << n;
    } catch (const EAssertionFailed& error) {
      EXPECT_STREQ(error.what(), "Assertion failure");
    }
  }
}

// NextSlot counts stored lists here. A repeat with the same length and ends reuses its entry, each
// of the three variations below adds one, and a request that throws stores nothing.
TEST(TGradientCache, ReusesASlotForTheSameLengthAndEnds) {
  TGradientCache cache;
  EXPECT_EQ(cache.Get(1, 0x000000, 0xFFFFFF), GradientList(1, 0x000000, 0xFFFFFF));
  EXPECT_EQ(cache.Get(1, 0x000000, 0xFFFFFF), GradientList(1, 0x000000, 0xFFFFFF));
  EXPECT_EQ(cache.NextSlot(), 1) << "the second request computed nothing";

  cache.Get(1, 0xFFFFFF, 0x000000);
  cache.Get(2, 0x000000, 0xFFFFFF);
  cache.Get(1, 0x000000, 0xFFFFFE);
  EXPECT_EQ(cache.NextSlot(), 4) << "length, first and last colour each tell lists apart";

  EXPECT_THROW(cache.Get(0, 0, 0), EAssertionFailed);
  EXPECT_EQ(cache.NextSlot(), 4);
}

// Slots are overwritten in the order they were filled, and a hit does not protect an entry: after
// length 2 is found again, the next miss still replaces it. kSlotCount requests fill every slot
// and wrap NextSlot to 0.
TEST(TGradientCache, OverwritesTheOldestSlotWhenFull) {
  TGradientCache cache;
  for (int n = 1; n <= TGradientCache::kSlotCount; ++n) {
    cache.Get(n, Red(0), Red(255));
  }
  EXPECT_EQ(cache.NextSlot(), 0);
  cache.Get(100, Red(0), Red(255));  // replaces length 1 in slot 0
  EXPECT_EQ(cache.NextSlot(), 1);

  cache.Get(2, Red(0), Red(255));
  EXPECT_EQ(cache.NextSlot(), 1) << "length 2 is still held";
  EXPECT_EQ(cache.Get(1, Red(0), Red(255)), GradientList(1, Red(0), Red(255)));
  EXPECT_EQ(cache.NextSlot(), 2) << "length 1 was overwritten and computed again";
  cache.Get(2, Red(0), Red(255));
  EXPECT_EQ(cache.NextSlot(), 3) << "its return overwrote length 2";
  EXPECT_EQ(cache.Get(100, Red(0), Red(255)).size(), 100u);
  EXPECT_EQ(cache.NextSlot(), 3);
}

// The rectangle spans x 10..14 and y 20..27. Lines are rows when vertical and columns otherwise,
// counted from the rectangle's edge as a half-open range. A clip of y 23..24 keeps rows 3 and 4,
// so {3, 5}. A clip that misses the rectangle sideways leaves even a row range empty.
TEST(VisibleGradientLines, KeepsTheLinesInsideTheClipBox) {
  const Rect rect{10, 20, 5, 8};
  struct Case {
    const char* name;
    bool vertical;
    Rect clip;
    TLineRange lines;
  } cases[] = {
      {"all rows", true, {0, 0, 100, 100}, {0, 8}},
      {"middle rows", true, {0, 23, 100, 2}, {3, 5}},
      {"top rows", true, {0, 0, 100, 22}, {0, 2}},
      {"bottom rows", true, {0, 26, 100, 10}, {6, 8}},
      {"columns", false, {12, 0, 100, 100}, {2, 5}},
      {"missed on the left", true, {0, 0, 10, 100}, {}},
      {"missed below", true, {0, 28, 100, 10}, {}},
      {"missed on the right, columns", false, {15, 0, 10, 100}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TLineRange lines = VisibleGradientLines(rect, c.vertical, c.clip);
    // Empty results are compared only through IsEmpty, so their bounds are left free.
    EXPECT_EQ(lines.IsEmpty(), c.lines.IsEmpty());
    if (!c.lines.IsEmpty()) {
      EXPECT_EQ(lines, c.lines);
    }
  }
}

// The list is as long as the rectangle's line count, not the image's, and each painted row takes
// the entry at its offset in the rectangle, here y + 1. The first image column and columns past
// the image width stay untouched.
TEST(FillGradient, PaintsTheVisibleLinesWithTheirEntries) {
  TGradientCache cache;
  constexpr uint32_t kUntouched = 0x123456;
  TPixelImage image(3, 3, kUntouched);
  // Rows -1..2 of a 4-row gradient; row -1 lies above the image.
  FillGradient(image, {1, -1, 5, 4}, Red(0), true, Red(30), cache);
  const std::vector<uint32_t> colours = GradientList(4, Red(0), Red(30));
  for (int y = 0; y < 3; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(image.Pixel(0, y), kUntouched);
    EXPECT_EQ(image.Pixel(1, y), colours[static_cast<size_t>(y + 1)]);
    EXPECT_EQ(image.Pixel(2, y), colours[static_cast<size_t>(y + 1)]);
  }

  TPixelImage columns(4, 1, kUntouched);
  FillGradient(columns, {0, 0, 3, 1}, Red(0), false, Red(30), cache);
  EXPECT_THAT(columns.Pixels(), ElementsAreArray({Red(0), Red(15), Red(30), kUntouched}));

  // A rectangle of height zero and one that starts to the right of the image leave every pixel
  // alone.
  TPixelImage unchanged(2, 2, kUntouched);
  FillGradient(unchanged, {0, 0, 2, 0}, Red(0), true, Red(30), cache);
  FillGradient(unchanged, {5, 0, 2, 2}, Red(0), true, Red(30), cache);
  EXPECT_EQ(unchanged, TPixelImage(2, 2, kUntouched));
}

}  // namespace
}  // namespace tessalo::skin
