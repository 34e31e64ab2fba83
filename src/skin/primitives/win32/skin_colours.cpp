/*
 * Resolves system colours through ColorToRgb and masks the result to 24 bits. Blend resolves both
 * inputs before BlendRgb.
 */
#include "skin/primitives/win32/skin_colours.h"

#include "framework/graphics.h"
#include "skin/primitives/colour_arithmetic.h"

namespace tessalo::skin {

uint32_t ResolveColour(uint32_t colour) {
  return static_cast<uint32_t>(ColorToRgb(static_cast<TColor>(colour))) & 0xFFFFFF;
}

uint32_t Blend(uint32_t a, uint32_t b, int weight) {
  return BlendRgb(ResolveColour(a), ResolveColour(b), weight);
}

}  // namespace tessalo::skin
