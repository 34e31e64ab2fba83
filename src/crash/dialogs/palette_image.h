#pragma once
// A screenshot reduced to at most 256 colours, and its PNG file (8-bit palette image).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tessalo {

struct TRgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const TRgb&) const = default;
};

struct TPaletteImage {
  int width = 0;
  int height = 0;
  std::vector<TRgb> palette;     // at most 256 entries
  std::vector<uint8_t> indices;  // width * height, rows from the top
};

// Pixels are rows from the top, each pixel 4 bytes blue, green, red, unused (a 32-bit
// device-independent bitmap), `stride` bytes a row. Similar colours are merged into
// their average until no more than 256 are left.
TPaletteImage ReduceToPalette(const uint8_t* pixels, int width, int height, int stride);

// The PNG bytes: IHDR (bit depth 8, colour type 3), PLTE with 256 entries, IDAT (filter
// type 0 on every row, deflate level 9), IEND.
std::vector<uint8_t> EncodePng(const TPaletteImage& image);

}  // namespace tessalo
