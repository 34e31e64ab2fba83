#pragma once
// Gradient fills on a device context, through the shared gradient cache.

#include <windows.h>

#include <cstdint>

namespace tessalo::skin {

// Fills rect with a gradient from first to last (either may name a system colour), top to
// bottom when vertical, else left to right; only the lines inside dc's clip box are
// painted. Nothing when rect is inverted, not visible on dc or has no lines.
void GradientFill(HDC dc, const RECT& rect, uint32_t first, bool vertical, uint32_t last);

}  // namespace tessalo::skin
