#pragma once
// Painting skin element images on a device context. Every routine draws nothing when the
// rectangle's right edge lies left of its left edge or its bottom above its top, and
// nothing when the frame cannot be found (LocateFrame). "transparent" leaves the key
// colour (magenta) out.

#include <windows.h>

#include <cstdint>

#include "framework/layout/geometry.h"
#include "skin/primitives/colour_arithmetic.h"
#include "skin/primitives/frame_strip.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// image at rect's top-left corner, cut to rect, without its key-coloured pixels.
void DrawTransparent(HDC dc, const RECT& rect, const TPixelImage& image, uint32_t key = kKeyColour);

// source (a part of image) repeated at its own size over rect from its top-left corner.
void TileDraw(HDC dc, const RECT& rect, const TPixelImage& image, const Rect& source);

// The frame scaled to rect by the nine-slice rule (BuildNineSlice).
void DrawNineSlice(HDC dc, const RECT& rect, const TPixelImage& image, const TFrameSelector& frame,
                   TMargins margins, bool tileCentre, bool transparent);

// Left cap, repeated middle, right cap (BuildThreeSlice).
void DrawThreeSlice(HDC dc, const RECT& rect, const TPixelImage& image, const TFrameSelector& frame,
                    TMargins margins, bool transparent);

// Frame frameIndex of frameCount side by side, stretched to rect.
void DrawFrameStretched(HDC dc, const RECT& rect, const TPixelImage& image, int frameCount,
                        int frameIndex, bool transparent);

// Frame frameIndex of frameCount side by side, at its own size, centred in rect
// (CentredGlyphRect); a larger glyph overhangs rect.
void DrawGlyphCentred(HDC dc, const RECT& rect, const TPixelImage& image, int frameCount,
                      int frameIndex, bool transparent);

// Left part, stretched middle, right part, always opaque (BuildHStretch3).
void DrawHStretch3(HDC dc, const RECT& rect, const TPixelImage& image, const TFrameSelector& frame,
                   TMargins margins);

}  // namespace tessalo::skin
