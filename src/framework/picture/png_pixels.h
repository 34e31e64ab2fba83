#pragma once
// PNG bytes to pixels, without the platform's imaging component: loading that component
// and COM costs the program's start more than the decoding itself.

#include <cstdint>
#include <span>
#include <vector>

namespace tessalo {

struct TPngPixels {
  int width = 0;
  int height = 0;
  // Top-down rows of blue, green, red, alpha; colours premultiplied by alpha.
  std::vector<uint8_t> bgra;
};

// Throws std::runtime_error saying why for bytes that are not a PNG it can read.
TPngPixels DecodePng(std::span<const uint8_t> encoded);

}  // namespace tessalo
