/*
 * Builds new images from an existing one without changing it: a copy with the key colour replaced,
 * a mirror, a flip or a quarter turn. Each transform allocates its result and writes every pixel
 * once through a coordinate mapping.
 */
#include "skin/primitives/image_transforms.h"

#include "skin/primitives/colour_arithmetic.h"

namespace tessalo::skin {

TPixelImage ReplaceKeyColour(const TPixelImage& image, uint32_t colour) {
  // Copies the whole image, then edits the copy in place through its row spans.
  TPixelImage result = image;
  for (int y = 0; y < result.Height(); ++y) {
    for (uint32_t& pixel : result.Row(y)) {
      if (pixel == kKeyColour) {
        pixel = colour;
      }
    }
  }
  return result;
}

TPixelImage MirrorH(const TPixelImage& image) {
  TPixelImage result(image.Width(), image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      result.SetPixel(image.Width() - 1 - x, y, image.Pixel(x, y));
    }
  }
  return result;
}

TPixelImage FlipV(const TPixelImage& image) {
  TPixelImage result(image.Width(), image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      result.SetPixel(x, image.Height() - 1 - y, image.Pixel(x, y));
    }
  }
  return result;
}

TPixelImage RotateCCW(const TPixelImage& image) {
  // Width and height swap. For a 3-wide, 2-high source, result pixel (0, 0) is source (2, 0), so
  // the top-right corner becomes the top-left.
  TPixelImage result(image.Height(), image.Width());
  for (int y = 0; y < result.Height(); ++y) {
    for (int x = 0; x < result.Width(); ++x) {
      result.SetPixel(x, y, image.Pixel(image.Width() - 1 - y, x));
    }
  }
  return result;
}

TPixelImage RotateCW(const TPixelImage& image) {
  // For a 3-wide, 2-high source, result pixel (0, 0) is source (0, 1), so the bottom-left corner
  // becomes the top-left.
  TPixelImage result(image.Height(), image.Width());
  for (int y = 0; y < result.Height(); ++y) {
    for (int x = 0; x < result.Width(); ++x) {
      result.SetPixel(x, y, image.Pixel(y, image.Height() - 1 - x));
    }
  }
  return result;
}

}  // namespace tessalo::skin
