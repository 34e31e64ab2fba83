/*
 * The two TPixelImage constructors, which keep an empty image at width and height 0 so that every
 * empty image compares equal.
 */
#include "skin/primitives/pixel_image.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tessalo::skin {

TPixelImage::TPixelImage(int width, int height, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // A 0 by 5 request becomes 0 by 0, matching the default image under operator==.
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 0;
  }
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

// Starts from the empty default, so an empty pixel vector leaves 0 by 0 even for a size like 0 by
// 5.
TPixelImage::TPixelImage(int width, int height, std::vector<uint32_t> pixels) : TPixelImage() {
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    throw std::invalid_argument("pixel count does not match the image size");
  }
  if (!pixels.empty()) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
  }
}

}  // namespace tessalo::skin
