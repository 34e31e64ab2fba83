#pragma once
// A 32-bit bitmap in a memory DC for drawing tests, read back pixel by pixel.

#include <windows.h>

#include <optional>

#include "framework/handles.h"
#include "skin/primitives/pixel_image.h"
#include "skin/primitives/win32/dib_image.h"

namespace tessalo::skin::testing {

class TMemoryCanvas {
 public:
  TMemoryCanvas(int width, int height, uint32_t background)
      : dc_(CreateCompatibleDC(nullptr)),
        bitmap_(CreateImageBitmap(TPixelImage(width, height, background))) {
    selection_.emplace(dc_.Get(), bitmap_.Get());
  }
  HDC Dc() const { return dc_.Get(); }

  // The canvas as a picture; GetPixel answers in the skin's 0x00BBGGRR form.
  TPixelImage Picture(const RECT& area) const {
    TPixelImage picture(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        picture.SetPixel(x, y, GetPixel(dc_.Get(), area.left + x, area.top + y));
      }
    }
    return picture;
  }

 private:
  UniqueMemoryDc dc_;
  UniqueBitmap bitmap_;
  std::optional<ScopedSelectObject> selection_;
};

}  // namespace tessalo::skin::testing
