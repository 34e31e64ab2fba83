#pragma once
// The shape of a window cut from a picture: every pixel that is not key-coloured, as
// one-pixel-high runs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/layout/geometry.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// How far above the key each channel may lie and still count as the key.
struct TKeyTolerance {
  int blue = 0;
  int green = 0;
  int red = 0;
};

// The window frame's rule: magenta with green 0 or 1 is cut out.
inline constexpr TKeyTolerance kFrameKeyTolerance{1, 1, 1};

// Regions are built from this many rectangles at a time to bound each region record.
inline constexpr size_t kRegionBatchSize = 2000;

// A pixel counts as the key when each channel lies from the key's value to that value
// plus its tolerance (capped at 255).
bool MatchesKey(uint32_t pixel, uint32_t key, const TKeyTolerance& tolerance);

// Runs of non-key pixels, row by row from the top and left to right within a row, each a
// rectangle one pixel high moved by (dx, dy).
std::vector<Rect> RegionSpans(const TPixelImage& image, int dx, int dy,
                              const TKeyTolerance& tolerance, uint32_t key);

}  // namespace tessalo::skin
