// Any bytes given as a picture end in pixels or in a clear error, never in a crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "framework/picture/png_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    tessalo::TPngPixels pixels = tessalo::DecodePng(std::span<const uint8_t>(data, size));
    if (pixels.bgra.size() != size_t(pixels.width) * size_t(pixels.height) * 4) {
      __builtin_trap();
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
