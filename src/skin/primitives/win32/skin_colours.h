#pragma once
// Skin colours that may name a system colour, resolved through the platform.

#include <cstdint>

namespace tessalo::skin {

// The plain colour of colour: itself, or the current value of system colour nn for
// 0xFF0000nn.
uint32_t ResolveColour(uint32_t colour);

// BlendRgb after resolving both colours.
uint32_t Blend(uint32_t a, uint32_t b, int weight);

}  // namespace tessalo::skin
