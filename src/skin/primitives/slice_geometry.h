#pragma once
// The arithmetic of the skin's scaling rules: which part of a frame goes where on a
// target of a given size. Each piece is a stretch from one rectangle onto another; a
// piece whose rectangles have the same size is a plain copy. Pieces with an empty
// source or target are left out.

#include <vector>

#include "framework/layout/geometry.h"
#include "skin/primitives/frame_strip.h"

namespace tessalo::skin {

struct TCopyPiece {
  Rect from;  // in the source image
  Rect to;    // in the target
  bool operator==(const TCopyPiece&) const = default;
};

// source repeated at its own size over area from area's top-left corner; the last row
// and column of copies are cut at area's right and bottom edges.
std::vector<TCopyPiece> TilePieces(const Rect& area, const Rect& source);

// Nine-slice: corners kept at their size, edges stretched along their length, the centre
// stretched (or tiled) over the rest of a target of the given size, which is drawn from
// (0, 0). Left and right borders are dropped when the target is narrower than both
// together, top and bottom ones likewise. Negative margins count as 0.
std::vector<TCopyPiece> NineSlicePieces(Size target, const Rect& frame, TMargins margins,
                                        bool tileCentre);

// Three-slice: the left and right border columns stretched to the target's height, and
// the middle columns repeated at their own width between them, the last copy cut by the
// right border. With no middle columns left (borders as wide as the frame) there is no
// middle. Only margins.left and margins.right are used.
std::vector<TCopyPiece> ThreeSlicePieces(Size target, const Rect& frame, TMargins margins);

// Left, middle and right column groups each stretched onto the matching part of the
// target, over its full height; a frame wider than the target is squeezed whole instead.
std::vector<TCopyPiece> HStretch3Pieces(Size target, const Rect& frame, TMargins margins);

// Where a glyph of the given size goes to be centred in target. An odd difference puts
// the extra pixel on the right (or bottom), also when the glyph overhangs the target.
Rect CentredGlyphRect(const Rect& target, Size glyph);

}  // namespace tessalo::skin
