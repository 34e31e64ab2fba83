/*
 * Each public builder picks a planner that turns the target size, frame and margins into copy
 * pieces. All of them share Build, which locates the frame in the image, makes a black image of
 * the target size and applies the pieces with CopyPieces. ExtractFrame crops the located frame
 * instead of scaling it.
 */
#include "skin/primitives/slice_builders.h"

#include <optional>
#include <vector>

#include "skin/primitives/image_copy.h"
#include "skin/primitives/slice_geometry.h"

namespace tessalo::skin {
namespace {

using TPlanner = std::vector<TCopyPiece> (*)(Size target, const Rect& frame, TMargins margins);

TPixelImage Build(Size target, const TPixelImage& image, const TFrameSelector& selector,
                  TMargins margins, TPlanner plan) {
  const std::optional<Rect> frame = LocateFrame(image.Dimensions(), selector);
  // Zero fill gives black wherever no piece lands. Zero or negative target sizes make result
  // empty, which is caught below.
  TPixelImage result(target.width, target.height);
  if (!frame || result.IsEmpty()) {
    return {};
  }
  CopyPieces(result, image, plan(target, *frame, margins));
  return result;
}

// Adapters that give NineSlicePieces the TPlanner signature, which has no tiling flag.
std::vector<TCopyPiece> NineSliceStretched(Size target, const Rect& frame, TMargins margins) {
  return NineSlicePieces(target, frame, margins, false);
}

std::vector<TCopyPiece> NineSliceTiled(Size target, const Rect& frame, TMargins margins) {
  return NineSlicePieces(target, frame, margins, true);
}

// Margins are ignored; one piece stretches the whole frame over the target.
std::vector<TCopyPiece> WholeFrame(Size target, const Rect& frame, TMargins) {
  return {{frame, {0, 0, target.width, target.height}}};
}

}  // namespace

TPixelImage BuildNineSlice(Size target, const TPixelImage& image, TMargins margins,
                           const TFrameSelector& frame, bool tileCentre) {
  return Build(target, image, frame, margins, tileCentre ? NineSliceTiled : NineSliceStretched);
}

TPixelImage BuildThreeSlice(Size target, const TPixelImage& image, const TFrameSelector& frame,
                            TMargins margins) {
  return Build(target, image, frame, margins, ThreeSlicePieces);
}

TPixelImage BuildFrameStretched(Size target, const TPixelImage& image,
                                const TFrameSelector& frame) {
  // Empty margins, since WholeFrame does not read them.
  return Build(target, image, frame, {}, WholeFrame);
}

TPixelImage BuildHStretch3(Size target, const TPixelImage& image, const TFrameSelector& frame,
                           TMargins margins) {
  return Build(target, image, frame, margins, HStretch3Pieces);
}

TPixelImage ExtractFrame(const TPixelImage& image, const TFrameSelector& selector) {
  const std::optional<Rect> frame = LocateFrame(image.Dimensions(), selector);
  // No crop is attempted when the frame cannot be located.
  return frame ? Crop(image, *frame) : TPixelImage();
}

}  // namespace tessalo::skin
