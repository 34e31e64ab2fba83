#pragma once
// Whole-image operations used when the skin is built: mirror, flip, quarter turns and
// replacing the key colour.

#include <cstdint>

#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// Every pixel exactly equal to kKeyColour becomes colour (a plain colour, not a system one).
TPixelImage ReplaceKeyColour(const TPixelImage& image, uint32_t colour);

// Left to right: column x becomes column width - 1 - x.
TPixelImage MirrorH(const TPixelImage& image);

// Upside down: row y becomes row height - 1 - y.
TPixelImage FlipV(const TPixelImage& image);

// A quarter turn counter-clockwise: the result is height x width and its pixel (x, y) is
// the source pixel (width - 1 - y, x).
TPixelImage RotateCCW(const TPixelImage& image);

// A quarter turn clockwise: the result's pixel (x, y) is the source pixel (y, height - 1 - x).
TPixelImage RotateCW(const TPixelImage& image);

}  // namespace tessalo::skin
