/*
 * Tests DialogFontChoiceFor, which picks the dialog, fixed-width and caption font faces and the
 * point size from an ANSI code page, and FontHeightForPoints, which turns a point size into a
 * negative character height for a given number of pixels per inch.
 */
#include "crash/dialogs/dialog_font_choice.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(DialogFontChoice, OnlyTheWesternCodePageGetsVerdana) {
  const struct {
    unsigned codePage;
    const char* face;
    int points;
    const char* fixedFace;
    const char* captionFace;
  } cases[] = {
      {1252, "Verdana", 8, "Lucida Console", "Tahoma"},
      {1250, "MS Sans Serif", 10, "Courier New", "MS Sans Serif"},  // Central European
      {1251, "MS Sans Serif", 10, "Courier New", "MS Sans Serif"},  // Cyrillic
      {932, "MS Sans Serif", 10, "Courier New", "MS Sans Serif"},   // Japanese
      {65001, "MS Sans Serif", 10, "Courier New", "MS Sans Serif"},
      {0, "MS Sans Serif", 10, "Courier New", "MS Sans Serif"},
  };
  // Only 1252 gets the Verdana set; every other page, including 65001 and 0, gets the MS Sans
  // Serif fallback at 10 points.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    const TDialogFontChoice choice = DialogFontChoiceFor(c.codePage);
    EXPECT_EQ(choice.face, c.face);
    EXPECT_EQ(choice.points, c.points);
    EXPECT_EQ(choice.fixedFace, c.fixedFace);
    EXPECT_EQ(choice.captionFace, c.captionFace);
  }
}

TEST(DialogFontChoice, PointsBecomeCharacterHeightsAtTheScreensPixelsPerInch) {
  const struct {
    int points;
    int pixelsPerInch;
    int height;
  } cases[] = {
      {8, 96, -11}, {10, 96, -13}, {8, 120, -13}, {10, 120, -17}, {8, 144, -16}, {9, 72, -9},
  };
  // Heights are rounded and negated: 8 pt at 96 gives 8 × 96 / 72 = 10.67, so -11; 10 pt at 120
  // gives 16.67, so -17; 8 pt at 120 gives 13.33, so -13.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " pt at " + std::to_string(c.pixelsPerInch));
    EXPECT_EQ(FontHeightForPoints(c.points, c.pixelsPerInch), c.height);
  }
}

}  // namespace
}  // namespace tessalo
