/*
 * Turns a picture into the rectangles of its non-key pixels. RegionSpans scans each row, skips
 * runs that match the key and records each run that does not. MatchesKey decides each pixel from
 * three per-channel range tests.
 */
#include "skin/primitives/region_spans.h"

#include <algorithm>

#include "skin/primitives/colour_arithmetic.h"

namespace tessalo::skin {
namespace {

bool WithinTolerance(uint32_t channel, uint32_t keyChannel, int tolerance) {
  // The accepted range is key to min(key + tolerance, 255). A key green of 0 with tolerance 1
  // accepts 0 or 1, while a key of 255 accepts only 255.
  const int64_t highest = std::min<int64_t>(int64_t{keyChannel} + tolerance, 255);
  return channel >= keyChannel && int64_t{channel} <= highest;
}

}  // namespace

bool MatchesKey(uint32_t pixel, uint32_t key, const TKeyTolerance& tolerance) {
  return WithinTolerance(BlueOf(pixel), BlueOf(key), tolerance.blue) &&
         WithinTolerance(GreenOf(pixel), GreenOf(key), tolerance.green) &&
         WithinTolerance(RedOf(pixel), RedOf(key), tolerance.red);
}

std::vector<Rect> RegionSpans(const TPixelImage& image, int dx, int dy,
                              const TKeyTolerance& tolerance, uint32_t key) {
  std::vector<Rect> spans;
  for (int y = 0; y < image.Height(); ++y) {
    int x = 0;
    while (x < image.Width()) {
      // Each pass skips key pixels and then takes the non-key run after them. When the skip
      // reaches the row end, start equals x, nothing is recorded and the loop ends.
      while (x < image.Width() && MatchesKey(image.Pixel(x, y), key, tolerance)) {
        ++x;
      }
      const int start = x;
      while (x < image.Width() && !MatchesKey(image.Pixel(x, y), key, tolerance)) {
        ++x;
      }
      if (x > start) {
        spans.push_back({start + dx, y + dy, x - start, 1});
      }
    }
  }
  return spans;
}

}  // namespace tessalo::skin
