/*
 * Turns the key-free spans of a skin picture into one GDI region. RegionSpans yields rectangles,
 * and RegionFromBitmap cuts them into batches of at most kRegionBatchSize. RegionOfRects packs
 * each batch into an RGNDATA buffer for ExtCreateRegion, and every batch is ORed into a single
 * growing result.
 */
#include "skin/primitives/win32/window_region.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace tessalo::skin {
namespace {

// Needs at least one rect, since the bounds start from front(); the caller passes only non-empty
// batches.
UniqueRegion RegionOfRects(std::span<const Rect> rects) {
  // RGNDATA is a header followed directly by the rectangles, so both are copied into one byte
  // buffer in that order.
  std::vector<uint8_t> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header.rcBound = {rects.front().left, rects.front().top, rects.front().Right(),
                    rects.front().Bottom()};
  std::vector<RECT> platformRects;
  platformRects.reserve(rects.size());
  for (const Rect& rect : rects) {
    platformRects.push_back({rect.left, rect.top, rect.Right(), rect.Bottom()});
    header.rcBound.left = std::min(header.rcBound.left, static_cast<LONG>(rect.left));
    header.rcBound.top = std::min(header.rcBound.top, static_cast<LONG>(rect.top));
    header.rcBound.right = std::max(header.rcBound.right, static_cast<LONG>(rect.Right()));
    header.rcBound.bottom = std::max(header.rcBound.bottom, static_cast<LONG>(rect.Bottom()));
  }
  std::memcpy(buffer.data(), &header, sizeof(header));
  std::memcpy(buffer.data() + sizeof(header), platformRects.data(),
              platformRects.size() * sizeof(RECT));
  return UniqueRegion(ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()),
                                      reinterpret_cast<const RGNDATA*>(buffer.data())));
}

}  // namespace

UniqueRegion RegionFromBitmap(const TPixelImage& image, int dx, int dy,
                              const TKeyTolerance& tolerance, uint32_t key) {
  // Starting from an empty region means an image with no spans returns this valid empty region
  // untouched.
  UniqueRegion result(CreateRectRgn(0, 0, 0, 0));
  if (!result) {
    return result;
  }
  const std::vector<Rect> spans = RegionSpans(image, dx, dy, tolerance, key);
  const std::span<const Rect> all(spans);
  for (size_t start = 0; start < spans.size(); start += kRegionBatchSize) {
    const size_t count = std::min(kRegionBatchSize, spans.size() - start);
    UniqueRegion batch = RegionOfRects(all.subspan(start, count));
    if (!batch || CombineRgn(result.Get(), result.Get(), batch.Get(), RGN_OR) == ERROR) {
      // A failed batch or combine drops the part already built and returns an empty, invalid
      // handle.
      return {};
    }
  }
  return result;
}

}  // namespace tessalo::skin
