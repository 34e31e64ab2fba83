/*
 * Arithmetic on plain 0x00BBGGRR colours, working on each channel in integers: weighted mixing
 * with round-half-up, and a saturation-like measure rounded half to even.
 */
#include "skin/primitives/colour_arithmetic.h"

#include <algorithm>

namespace tessalo::skin {
namespace {

// Shifts 0, 8 and 16 pick red, green and blue.
constexpr int kChannelShifts[] = {0, 8, 16};

}  // namespace

uint32_t BlendRgb(uint32_t a, uint32_t b, int weight) {
  // A weight of exactly 100 means 10 %. For a = 200, b = 100 and weight 30: (100·70 + 200·30 + 50)
  // / 100 = 130. With weight 150: (100·850 + 200·150 + 500) / 1000 = 115.
  const int64_t divisor = weight >= 100 ? 1000 : 100;
  uint32_t result = 0;
  for (int shift : kChannelShifts) {
    const int64_t channelA = (a >> shift) & 0xFF;
    const int64_t channelB = (b >> shift) & 0xFF;
    const int64_t mixed =
        (channelB * (divisor - weight) + channelA * weight + divisor / 2) / divisor;
    result |= (static_cast<uint32_t>(mixed) & 0xFF) << shift;
  }
  return result;
}

int SaturationMeasure(uint32_t colour) {
  const int red = static_cast<int>(RedOf(colour));
  const int green = static_cast<int>(GreenOf(colour));
  const int blue = static_cast<int>(BlueOf(colour));
  if (red < 160 && green < 160 && blue < 160) {
    // The dark-colour case also guarantees highest ≥ 160 below, so the division never divides by
    // zero.
    return 200;
  }
  const int highest = std::max({red, green, blue});
  const int lowest = std::min({red, green, blue});
  // Exact rational rounding: a float quotient can land either side of a true half.
  const int numerator = 255 * (highest - lowest);
  int quotient = numerator / highest;
  const int twiceRemainder = 2 * (numerator % highest);
  if (twiceRemainder > highest || (twiceRemainder == highest && quotient % 2 != 0)) {
    ++quotient;
  }
  return quotient;
}

}  // namespace tessalo::skin
