/*
 * Copies rectangles between TPixelImages by nearest-pixel stretching. StretchCopy clips the target
 * rectangle to the target image, works out one source column per visible target column, then walks
 * the rows, leaving alone any target pixel whose source pixel falls outside the source.
 * CopyPieces, CopyOpaque and Crop all reduce to StretchCopy. CopyTransparent walks the overlap
 * itself and skips pixels equal to the key.
 */
#include "skin/primitives/image_copy.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tessalo::skin {
namespace {

// Source coordinate under the centre of target pixel index of a run of toLength pixels
// that stands for fromLength source pixels starting at fromStart.
int SourceCoordinate(int index, int toLength, int fromStart, int fromLength) {
  // Samples at pixel centres: (2i+1)*fromLength/(2*toLength). With toLength 4 and fromLength 2,
  // indexes 0..3 give 2/8, 6/8, 10/8 and 14/8, so source offsets 0, 0, 1, 1. Callers pass index >=
  // 0, so the division floors. The 64-bit products keep large sizes from overflowing.
  const int64_t scaled = (2 * int64_t{index} + 1) * fromLength / (2 * int64_t{toLength});
  return fromStart + static_cast<int>(scaled);
}

}  // namespace

void StretchCopy(TPixelImage& target, const Rect& to, const TPixelImage& source, const Rect& from) {
  if (to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0) {
    return;
  }
  // Only the part of to inside the target is visited; index = x - to.left stays non-negative
  // because firstX >= to.left.
  const int firstX = std::max(to.left, 0);
  const int endX = std::min(to.Right(), target.Width());
  const int firstY = std::max(to.top, 0);
  const int endY = std::min(to.Bottom(), target.Height());
  if (firstX >= endX || firstY >= endY) {
    return;
  }
  // The column mapping is the same for every row, so it is computed once.
  std::vector<int> sourceXs(static_cast<size_t>(endX - firstX));
  for (int x = firstX; x < endX; ++x) {
    sourceXs[static_cast<size_t>(x - firstX)] =
        SourceCoordinate(x - to.left, to.width, from.left, from.width);
  }
  for (int y = firstY; y < endY; ++y) {
    const int sourceY = SourceCoordinate(y - to.top, to.height, from.top, from.height);
    // A row mapped outside the source leaves that target row unchanged rather than failing.
    if (sourceY < 0 || sourceY >= source.Height()) {
      continue;
    }
    std::span<const uint32_t> sourceRow = source.Row(sourceY);
    std::span<uint32_t> targetRow = target.Row(y);
    for (int x = firstX; x < endX; ++x) {
      const int sourceX = sourceXs[static_cast<size_t>(x - firstX)];
      if (sourceX >= 0 && sourceX < source.Width()) {
        targetRow[static_cast<size_t>(x)] = sourceRow[static_cast<size_t>(sourceX)];
      }
    }
  }
}

void CopyPieces(TPixelImage& target, const TPixelImage& source,
                std::span<const TCopyPiece> pieces) {
  for (const TCopyPiece& piece : pieces) {
    StretchCopy(target, piece.to, source, piece.from);
  }
}

void CopyOpaque(TPixelImage& target, int x, int y, const TPixelImage& source) {
  const Rect whole{0, 0, source.Width(), source.Height()};
  // With equal sizes the centre sampling gives (2i+1)*W/(2W) = i, so each pixel lands one to one.
  StretchCopy(target, {x, y, source.Width(), source.Height()}, source, whole);
}

void CopyTransparent(TPixelImage& target, int x, int y, const TPixelImage& source, uint32_t key) {
  // Clips the placed source to the target so column - x and row - y always index inside source.
  const int firstY = std::max(y, 0);
  const int endY = std::min(y + source.Height(), target.Height());
  const int firstX = std::max(x, 0);
  const int endX = std::min(x + source.Width(), target.Width());
  for (int row = firstY; row < endY; ++row) {
    for (int column = firstX; column < endX; ++column) {
      const uint32_t colour = source.Pixel(column - x, row - y);
      if (colour != key) {
        target.SetPixel(column, row, colour);
      }
    }
  }
}

TPixelImage Crop(const TPixelImage& source, const Rect& area) {
  // A zero-sized area passes this check; the result is then empty and StretchCopy returns at once.
  if (area.left < 0 || area.top < 0 || area.width < 0 || area.height < 0 ||
      area.Right() > source.Width() || area.Bottom() > source.Height()) {
    throw std::out_of_range("crop area outside the image");
  }
  TPixelImage result(area.width, area.height);
  // Equal sizes make this a plain copy of area.
  StretchCopy(result, {0, 0, area.width, area.height}, source, area);
  return result;
}

}  // namespace tessalo::skin
