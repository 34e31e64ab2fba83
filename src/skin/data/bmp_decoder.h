#pragma once
// Windows bitmap files of the skin store turned into pixel images.

#include <cstdint>
#include <span>

#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// The picture of a bitmap file with 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed
// or with bit-field masks. An empty image for anything else (including run-length
// compressed files) or a damaged file: the element then falls back to standard drawing.
TPixelImage DecodeBmp(std::span<const uint8_t> file);

}  // namespace tessalo::skin
