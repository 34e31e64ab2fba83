/*
 * Tests WidenForTitle, which returns a dialog width and a shift for its children: the width grows
 * to title shift + text width + right clip, capped at the maximum and never below the fitted
 * width. The second field is half the growth, so the children stay centred.
 */
#include "skin/manager/dialog_width.h"

#include <gtest/gtest.h>

#include <climits>

namespace tessalo::skin {
namespace {

// Only the first and third margins, the title shift and the right clip, take part in the width.
TDataSkinTitle TitleWith(int shift, int rightClip) {
  TDataSkinTitle title;
  title.margins = {shift, 0, rightClip, 0};
  return title;
}

TEST(DialogWidthTest, GrowsUntilTheTitleShowsAndKeepsTheChildrenCentred) {
  struct Case {
    const char* what;
    int shift, rightClip, fitted, text, maxWidth;
    TDialogWidening expected;
  };
  // Worked case: 28 + 264 + 108 = 400 gives a width of 400 and a shift of (400 - 300) / 2 = 50;
  // the INT_MAX and INT_MIN rows require the sum not to overflow.
  const Case cases[] = {
      {"title fits", 28, 108, 300, 100, 1024, {300, 0}},
      {"exactly fits", 28, 108, 300, 164, 1024, {300, 0}},
      {"one pixel short", 28, 108, 300, 165, 1024, {301, 0}},
      {"wider title", 28, 108, 300, 264, 1024, {400, 50}},
      {"capped by the work area", 28, 108, 300, 2000, 1024, {1024, 362}},
      {"largest margins", INT_MAX, INT_MAX, 300, 50, 1024, {1024, 362}},
      {"smallest margins", INT_MIN, INT_MIN, 300, INT_MAX, 1024, {300, 0}},
      {"negative text width", 28, 108, 300, -500, 1024, {300, 0}},
      {"never narrower than fitted", INT_MAX, 0, 300, 10, 200, {300, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDataSkinTitle title = TitleWith(c.shift, c.rightClip);
    EXPECT_EQ(WidenForTitle(&title, c.fitted, c.text, c.maxWidth), c.expected);
  }
  // A null title means no widening.
  EXPECT_EQ(WidenForTitle(nullptr, 300, 2000, 1024), (TDialogWidening{300, 0})) << "no title";
}

}  // namespace
}  // namespace tessalo::skin
