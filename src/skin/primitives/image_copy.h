#pragma once
// Copies between pixel images: stretched, at their own size, or leaving key-coloured
// pixels out. Parts that fall outside either image are skipped.

#include <cstdint>
#include <span>

#include "framework/layout/geometry.h"
#include "skin/primitives/pixel_image.h"
#include "skin/primitives/slice_geometry.h"

namespace tessalo::skin {

// Stretches from (in source) onto to (in target), each target pixel taking the source
// pixel under its centre. Nothing when either rectangle is empty.
void StretchCopy(TPixelImage& target, const Rect& to, const TPixelImage& source, const Rect& from);

void CopyPieces(TPixelImage& target, const TPixelImage& source, std::span<const TCopyPiece> pieces);

// source with its top-left corner at (x, y).
void CopyOpaque(TPixelImage& target, int x, int y, const TPixelImage& source);
void CopyTransparent(TPixelImage& target, int x, int y, const TPixelImage& source, uint32_t key);

// The part of source under area, which must lie inside it.
TPixelImage Crop(const TPixelImage& source, const Rect& area);

}  // namespace tessalo::skin
