/*
 * Works out the copy pieces for each scaling rule from the target size, frame and margins. The
 * shared helpers build rectangles from their edges, drop pieces with an empty side and shift
 * rectangles. NineSlicePieces writes its sources relative to the frame and shifts them at the end.
 * ThreeSlicePieces and HStretch3Pieces use frame coordinates directly, and every target rectangle
 * starts from (0, 0).
 */
#include "skin/primitives/slice_geometry.h"

#include <algorithm>
#include <cstdint>

namespace tessalo::skin {
namespace {

// Rectangles by their edges, as the slicing rules are written.
Rect Edges(int left, int top, int right, int bottom) {
  // Edges(2, 3, 10, 8) gives {2, 3, 8, 5}.
  return {left, top, right - left, bottom - top};
}

bool IsEmpty(const Rect& rect) {
  return rect.width <= 0 || rect.height <= 0;
}

void AddPiece(std::vector<TCopyPiece>& pieces, const Rect& from, const Rect& to) {
  // Zero margins produce zero-width corners and edges, and this drops them.
  if (!IsEmpty(from) && !IsEmpty(to)) {
    pieces.push_back({from, to});
  }
}

Rect Offset(const Rect& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.width, rect.height};
}

TMargins WithoutNegatives(TMargins margins) {
  return {std::max(margins.left, 0), std::max(margins.top, 0), std::max(margins.right, 0),
          std::max(margins.bottom, 0)};
}

}  // namespace

std::vector<TCopyPiece> TilePieces(const Rect& area, const Rect& source) {
  std::vector<TCopyPiece> pieces;
  if (IsEmpty(area) || IsEmpty(source)) {
    return pieces;
  }
  // Each tile reads the top-left part of source. An area 10 wide with a source 4 wide gives tiles
  // at x = 0, 4, 8 with widths 4, 4, 2.
  for (int y = area.top; y < area.Bottom(); y += source.height) {
    const int height = std::min(source.height, area.Bottom() - y);
    for (int x = area.left; x < area.Right(); x += source.width) {
      const int width = std::min(source.width, area.Right() - x);
      pieces.push_back({{source.left, source.top, width, height}, {x, y, width, height}});
    }
  }
  return pieces;
}

std::vector<TCopyPiece> NineSlicePieces(Size target, const Rect& frame, TMargins margins,
                                        bool tileCentre) {
  const int w = target.width;
  const int h = target.height;
  const int fw = frame.width;
  const int fh = frame.height;
  auto [l, t, r, b] = WithoutNegatives(margins);
  // 64-bit sums: a skin's margins may each be near the 32-bit limit.
  if (int64_t{w} < int64_t{l} + r) {
    l = r = 0;
  }
  if (int64_t{h} < int64_t{t} + b) {
    t = b = 0;
  }
  // Sources are written relative to the frame and moved onto it at the end.
  std::vector<TCopyPiece> pieces;
  // Corners.
  AddPiece(pieces, Edges(0, 0, l, t), Edges(0, 0, l, t));
  // The right corner is taken from the frame's right side and placed against the target's right
  // side.
  AddPiece(pieces, Edges(fw - r, 0, fw, t), Edges(w - r, 0, w, t));
  AddPiece(pieces, Edges(0, fh - b, l, fh), Edges(0, h - b, l, h));
  AddPiece(pieces, Edges(fw - r, fh - b, fw, fh), Edges(w - r, h - b, w, h));
  // Edges, stretched along their length.
  AddPiece(pieces, Edges(0, t, l, fh - b), Edges(0, t, l, h - b));
  AddPiece(pieces, Edges(l, 0, fw - r, t), Edges(l, 0, w - r, t));
  AddPiece(pieces, Edges(fw - r, t, fw, fh - b), Edges(w - r, t, w, h - b));
  AddPiece(pieces, Edges(l, fh - b, fw - r, fh), Edges(l, h - b, w - r, h));
  // Centre.
  const Rect centreFrom = Edges(l, t, fw - r, fh - b);
  const Rect centreTo = Edges(l, t, w - r, h - b);
  if (tileCentre) {
    // TilePieces already yields nothing for an empty centre.
    for (const TCopyPiece& tile : TilePieces(centreTo, centreFrom)) {
      pieces.push_back(tile);
    }
  } else {
    AddPiece(pieces, centreFrom, centreTo);
  }
  // Only sources move onto the frame; targets stay relative to the target's origin.
  for (TCopyPiece& piece : pieces) {
    piece.from = Offset(piece.from, frame.left, frame.top);
  }
  return pieces;
}

std::vector<TCopyPiece> ThreeSlicePieces(Size target, const Rect& frame, TMargins margins) {
  const int w = target.width;
  const int h = target.height;
  const int l = std::max(margins.left, 0);
  const int r = std::max(margins.right, 0);
  // Zero or negative when the borders fill the frame, which leaves only the borders.
  const int middle = frame.width - l - r;
  std::vector<TCopyPiece> pieces;
  AddPiece(pieces, {frame.left, frame.top, l, frame.height}, {0, 0, l, h});
  if (middle > 0) {
    // With w = 20, l = r = 3 and middle = 4, copies start at 3, 7, 11 and 15, and the last one
    // runs to 19, past the right border's start at 17.
    for (int x = l; x < w - r; x += middle) {
      AddPiece(pieces, {frame.left + l, frame.top, middle, frame.height}, {x, 0, middle, h});
    }
  }
  // Added after the middle copies, so it overwrites the overhang of the last one.
  AddPiece(pieces, {frame.Right() - r, frame.top, r, frame.height}, {w - r, 0, r, h});
  return pieces;
}

std::vector<TCopyPiece> HStretch3Pieces(Size target, const Rect& frame, TMargins margins) {
  const int w = target.width;
  const int h = target.height;
  std::vector<TCopyPiece> pieces;
  // A frame wider than the target is stretched whole, so its borders do not need to fit.
  if (frame.width > w) {
    AddPiece(pieces, frame, {0, 0, w, h});
    return pieces;
  }
  const int l = std::max(margins.left, 0);
  const int r = std::max(margins.right, 0);
  AddPiece(pieces, {frame.left, frame.top, l, frame.height}, {0, 0, l, h});
  // The middle gets whatever width the borders leave. If that is not positive, AddPiece drops it.
  AddPiece(pieces, {frame.left + l, frame.top, frame.width - l - r, frame.height},
           {l, 0, w - l - r, h});
  AddPiece(pieces, {frame.Right() - r, frame.top, r, frame.height}, {w - r, 0, r, h});
  return pieces;
}

Rect CentredGlyphRect(const Rect& target, Size glyph) {
  // Integer division truncates toward zero, so an overhang of 5 puts 2 on the left.
  return {target.left + (target.width - glyph.width) / 2,
          target.top + (target.height - glyph.height) / 2, glyph.width, glyph.height};
}

}  // namespace tessalo::skin
