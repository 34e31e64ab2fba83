#pragma once
// Pictures of one frame of an element image scaled to a target size by the skin's rules.
// Each returns an image of the target size (black where no piece lands), or an empty
// image when the target is empty or the frame cannot be found (LocateFrame).

#include "framework/layout/geometry.h"
#include "skin/primitives/frame_strip.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// Nine-slice (NineSlicePieces).
TPixelImage BuildNineSlice(Size target, const TPixelImage& image, TMargins margins,
                           const TFrameSelector& frame, bool tileCentre);

// Three-slice (ThreeSlicePieces).
TPixelImage BuildThreeSlice(Size target, const TPixelImage& image, const TFrameSelector& frame,
                            TMargins margins);

// The whole frame stretched to the target.
TPixelImage BuildFrameStretched(Size target, const TPixelImage& image, const TFrameSelector& frame);

// Left, middle and right parts stretched (HStretch3Pieces).
TPixelImage BuildHStretch3(Size target, const TPixelImage& image, const TFrameSelector& frame,
                           TMargins margins);

// The frame at its own size; empty when it cannot be found.
TPixelImage ExtractFrame(const TPixelImage& image, const TFrameSelector& frame);

}  // namespace tessalo::skin
