#pragma once
// A pixel image held as a bitmap in a memory DC, for GDI transfers that need a source DC.

#include <windows.h>

#include <optional>

#include "framework/handles.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

class TImageDc {
 public:
  // A memory DC compatible with reference; invalid when image is empty or GDI fails.
  TImageDc(HDC reference, const TPixelImage& image);
  TImageDc(const TImageDc&) = delete;
  TImageDc& operator=(const TImageDc&) = delete;

  bool IsValid() const { return selection_.has_value(); }
  HDC Dc() const { return dc_.Get(); }

 private:
  // Destroyed in reverse: the selection is undone before the bitmap and DC go.
  UniqueMemoryDc dc_;
  UniqueBitmap bitmap_;
  std::optional<ScopedSelectObject> selection_;
};

}  // namespace tessalo::skin
