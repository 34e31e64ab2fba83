#pragma once
// Skin colours and the arithmetic on them. A colour is 0x00BBGGRR, or 0xFF0000nn for the
// platform's system colour nn; the routines here take plain colours only, so system
// colours must be resolved first (ResolveColour in the Win32 layer).

#include <cstdint>

namespace tessalo::skin {

// Magenta: pixels of this colour are left out of transparent copies and window regions.
inline constexpr uint32_t kKeyColour = 0xFF00FF;

constexpr uint32_t RedOf(uint32_t colour) {
  return colour & 0xFF;
}
constexpr uint32_t GreenOf(uint32_t colour) {
  return (colour >> 8) & 0xFF;
}
constexpr uint32_t BlueOf(uint32_t colour) {
  return (colour >> 16) & 0xFF;
}
constexpr uint32_t MakeColour(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr bool IsSystemColour(uint32_t colour) {
  return (colour & 0xFF000000) == 0xFF000000;
}

// Mixes a and b, weight being a's share: a percentage below 100, per mille from 100 up
// (so 150 is 15 %). Each channel is rounded and then kept to its low eight bits, which
// matters only for weights outside 0..1000.
uint32_t BlendRgb(uint32_t a, uint32_t b, int weight);

// 0..255: how far the strongest channel stands above the weakest, relative to the
// strongest, rounded half to even; 200 for any colour whose channels are all below 160.
int SaturationMeasure(uint32_t colour);

}  // namespace tessalo::skin
