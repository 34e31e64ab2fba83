#pragma once
// TPixelImage: the skin's in-memory picture, one 32-bit word per pixel, rows from the top.
// A word is a colour in the skin's 0x00BBGGRR form (red in the low byte, top byte zero),
// so pixels compare directly with skin colours and the key colour.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/layout/geometry.h"

namespace tessalo::skin {

class TPixelImage {
 public:
  TPixelImage() = default;
  // Negative sizes give an empty image.
  TPixelImage(int width, int height, uint32_t fill = 0);
  // Rows from the top; throws std::invalid_argument unless pixels holds width * height words.
  TPixelImage(int width, int height, std::vector<uint32_t> pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Size Dimensions() const { return {width_, height_}; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // x and y must lie inside the image.
  uint32_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, uint32_t colour) { pixels_[Index(x, y)] = colour; }

  std::span<uint32_t> Row(int y) { return {pixels_.data() + Index(0, y), RowLength()}; }
  std::span<const uint32_t> Row(int y) const { return {pixels_.data() + Index(0, y), RowLength()}; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

  bool operator==(const TPixelImage&) const = default;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  size_t RowLength() const { return static_cast<size_t>(width_); }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace tessalo::skin
