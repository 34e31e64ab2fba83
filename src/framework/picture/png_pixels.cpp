/*
 * Decodes a PNG held in memory into 32-bit BGRA pixels with premultiplied colour, in the row order
 * stb_image returns, four bytes per pixel. Every failure throws runtime_error, carrying
 * stb_image's reason when decoding fails.
 */
#include "framework/picture/png_pixels.h"

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

// stb_image from Debian's libstb-dev, built here for PNG only and from memory only.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// stb_image refuses images wider or taller than this.
#define STBI_MAX_DIMENSIONS (1 << 14)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace tessalo {

TPngPixels DecodePng(std::span<const uint8_t> encoded) {
  // stb_image takes the length as an int, so larger buffers are rejected before the cast.
  if (encoded.size() > static_cast<size_t>(INT_MAX)) {
    throw std::runtime_error("Cannot decode the picture: it is too large");
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds. The unique_ptr frees the stb
  // buffer on every path, including the throws below.
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width, &height,
                            &channels, 4),
      stbi_image_free);
  if (!rgba) {
    throw std::runtime_error(std::string("Cannot decode the picture: ") + stbi_failure_reason());
  }
  TPngPixels pixels;
  pixels.width = width;
  pixels.height = height;
  // size_t arithmetic keeps width times height times 4 from overflowing int.
  pixels.bgra.resize(size_t(width) * size_t(height) * 4);
  const stbi_uc* from = rgba.get();
  for (size_t i = 0; i < pixels.bgra.size(); i += 4) {
    unsigned alpha = from[i + 3];
    // Rounded as alpha blending expects premultiplied colours: c * a / 255.
    auto premultiply = [alpha](unsigned colour) {
      // Example: colour 255 at alpha 128 gives a product of 32768, plus its shift of 128 is 32896,
      // shifted again gives 128, which is 255 * 128 / 255. At alpha 255 the colour is unchanged.
      unsigned product = colour * alpha + 128;
      return static_cast<uint8_t>((product + (product >> 8)) >> 8);
    };
    // The source is RGBA, so red and blue swap places to make BGRA.
    pixels.bgra[i] = premultiply(from[i + 2]);
    pixels.bgra[i + 1] = premultiply(from[i + 1]);
    pixels.bgra[i + 2] = premultiply(from[i]);
    pixels.bgra[i + 3] = static_cast<uint8_t>(alpha);
  }
  return pixels;
}

}  // namespace tessalo
