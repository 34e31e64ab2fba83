/*
 * Creates the memory DC and the image bitmap, and selects the bitmap only when both exist; IsValid
 * reports that selection.
 */
#include "skin/primitives/win32/image_dc.h"

#include "skin/primitives/win32/dib_image.h"

namespace tessalo::skin {

TImageDc::TImageDc(HDC reference, const TPixelImage& image)
    : dc_(CreateCompatibleDC(reference)), bitmap_(CreateImageBitmap(image)) {
  if (dc_ && bitmap_) {
    selection_.emplace(dc_.Get(), bitmap_.Get());
  }
}

}  // namespace tessalo::skin
