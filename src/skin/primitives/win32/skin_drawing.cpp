/*
 * Paints skin pictures onto a GDI device context. The slice and frame routines build a new picture
 * for the target rectangle's size with the slice builders, then hand it to CopyToTarget.
 * CopyToTarget either puts it plainly with PutImage or drops key-coloured pixels through
 * DrawTransparent. DrawTransparent and TileDraw wrap the source picture in a TImageDc tied to dc
 * and copy from its Dc(). When that DC is invalid they draw nothing.
 */
#include "skin/primitives/win32/skin_drawing.h"

#include <algorithm>

#include "skin/primitives/slice_builders.h"
#include "skin/primitives/slice_geometry.h"
#include "skin/primitives/win32/dib_image.h"
#include "skin/primitives/win32/image_dc.h"

namespace tessalo::skin {
namespace {

// An empty rectangle (right == left) passes; only inverted edges are refused.
bool IsDrawable(const RECT& rect) {
  return rect.right >= rect.left && rect.bottom >= rect.top;
}

// Edges become origin and size: {10, 20, 50, 60} gives left 10, top 20, width 40, height 40.
Rect ToRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

Size SizeOf(const RECT& rect) {
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void CopyToTarget(HDC dc, const RECT& rect, const TPixelImage& picture, bool transparent) {
  if (transparent) {
    DrawTransparent(dc, rect, picture);
  } else {
    PutImage(dc, rect.left, rect.top, picture);
  }
}

}  // namespace

void DrawTransparent(HDC dc, const RECT& rect, const TPixelImage& image, uint32_t key) {
  if (!IsDrawable(rect)) {
    return;
  }
  // Source and target sizes are equal, so TransparentBlt never scales. A 100-wide rect and a
  // 40-wide image copy 40 columns; a 30-wide rect copies the image's left 30.
  const int width = std::min<int>(rect.right - rect.left, image.Width());
  const int height = std::min<int>(rect.bottom - rect.top, image.Height());
  if (width <= 0 || height <= 0) {
    return;
  }
  const TImageDc source(dc, image);
  if (source.IsValid()) {
    TransparentBlt(dc, rect.left, rect.top, width, height, source.Dc(), 0, 0, width, height, key);
  }
}

void TileDraw(HDC dc, const RECT& rect, const TPixelImage& image, const Rect& source) {
  if (!IsDrawable(rect)) {
    return;
  }
  const TImageDc sourceDc(dc, image);
  if (!sourceDc.IsValid()) {
    return;
  }
  // BitBlt takes no source size, so each piece copies piece.to's width and height starting at
  // piece.from's corner.
  for (const TCopyPiece& piece : TilePieces(ToRect(rect), source)) {
    BitBlt(dc, piece.to.left, piece.to.top, piece.to.width, piece.to.height, sourceDc.Dc(),
           piece.from.left, piece.from.top, SRCCOPY);
  }
}

void DrawNineSlice(HDC dc, const RECT& rect, const TPixelImage& image, const TFrameSelector& frame,
                   TMargins margins, bool tileCentre, bool transparent) {
  if (IsDrawable(rect)) {
    // The picture is built for the rect's size, so placing it at rect's top-left corner lines it
    // up with rect.
    CopyToTarget(dc, rect, BuildNineSlice(SizeOf(rect), image, margins, frame, tileCentre),
                 transparent);
  }
}

void DrawThreeSlice(HDC dc, const RECT& rect, const TPixelImage& image, const TFrameSelector& frame,
                    TMargins margins, bool transparent) {
  if (IsDrawable(rect)) {
    CopyToTarget(dc, rect, BuildThreeSlice(SizeOf(rect), image, frame, margins), transparent);
  }
}

void DrawFrameStretched(HDC dc, const RECT& rect, const TPixelImage& image, int frameCount,
                        int frameIndex, bool transparent) {
  if (IsDrawable(rect)) {
    CopyToTarget(dc, rect, BuildFrameStretched(SizeOf(rect), image, {frameCount, frameIndex}),
                 transparent);
  }
}

void DrawGlyphCentred(HDC dc, const RECT& rect, const TPixelImage& image, int frameCount,
                      int frameIndex, bool transparent) {
  if (!IsDrawable(rect)) {
    return;
  }
  // The glyph keeps its own size; CentredGlyphRect only places it, and the RECT built from that
  // place may reach beyond rect.
  const TPixelImage glyph = ExtractFrame(image, {frameCount, frameIndex});
  const Rect place = CentredGlyphRect(ToRect(rect), glyph.Dimensions());
  const RECT target{place.left, place.top, place.Right(), place.Bottom()};
  CopyToTarget(dc, target, glyph, transparent);
}

void DrawHStretch3(HDC dc, const RECT& rect, const TPixelImage& image, const TFrameSelector& frame,
                   TMargins margins) {
  if (IsDrawable(rect)) {
    // There is no transparent path here; the built picture is always put without a key colour.
    PutImage(dc, rect.left, rect.top, BuildHStretch3(SizeOf(rect), image, frame, margins));
  }
}

}  // namespace tessalo::skin
