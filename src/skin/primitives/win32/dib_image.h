#pragma once
// Moving pixel images in and out of GDI: bitmaps made from them, bitmaps read into them,
// and opaque copies onto a device context.

#include <windows.h>

#include "framework/handles.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// A 32-bit top-down DIB section holding image; invalid when image is empty or GDI fails.
UniqueBitmap CreateImageBitmap(const TPixelImage& image);

// The bitmap's pixels at 32 bits each; empty when it cannot be read. The bitmap must not
// be selected into a device context.
TPixelImage ImageFromBitmap(HBITMAP bitmap);

// image with its top-left corner at (x, y) of dc.
void PutImage(HDC dc, int x, int y, const TPixelImage& image);

}  // namespace tessalo::skin
