#pragma once
// Window regions cut out of skin pictures.

#include <windows.h>

#include <cstdint>

#include "framework/handles.h"
#include "skin/primitives/pixel_image.h"
#include "skin/primitives/region_spans.h"

namespace tessalo::skin {

// A region covering every pixel of image that does not match key within tolerance
// (RegionSpans), moved by (dx, dy); an empty region for an image that is all key. Invalid
// only when GDI fails.
UniqueRegion RegionFromBitmap(const TPixelImage& image, int dx, int dy,
                              const TKeyTolerance& tolerance, uint32_t key);

}  // namespace tessalo::skin
