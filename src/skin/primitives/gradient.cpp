/*
 * Builds gradient colour lists with exact integer interpolation per channel. A 16-slot cache
 * reuses lists by (n, first, last). Fills then paint only the gradient lines and pixels that lie
 * inside the target image, one line of uniform colour at a time.
 */
#include "skin/primitives/gradient.h"

#include <algorithm>

#include "base/errors.h"

namespace tessalo::skin {
namespace {

constexpr int kChannelShifts[] = {0, 8, 16};

int Channel(uint32_t colour, int shift) {
  return static_cast<int>((colour >> shift) & 0xFF);
}

}  // namespace

std::vector<uint32_t> GradientList(int n, uint32_t first, uint32_t last) {
  if (n < 1) {
    throw EAssertionFailed("Assertion failure");
  }
  std::vector<uint32_t> colours(static_cast<size_t>(n), 0);
  // With steps at 64 bits, i·difference cannot overflow for any int n.
  const int64_t steps = n - 1;
  for (int shift : kChannelShifts) {
    const int64_t from = Channel(first, shift);
    const int64_t difference = Channel(last, shift) - from;
    for (int64_t i = 0; i < n; ++i) {
      const int64_t value =
          steps == 0 ? from + difference / 2 : from + (steps / 2 + i * difference) / steps;
      // Each channel ORs into its own byte of entries that start at 0, so the three passes build
      // the whole colour.
      colours[static_cast<size_t>(i)] |= static_cast<uint32_t>(value) << shift;
    }
  }
  return colours;
}

const std::vector<uint32_t>& TGradientCache::Get(int n, uint32_t first, uint32_t last) {
  for (int i = kSlotCount - 1; i >= 0; --i) {
    const TSlot& slot = slots_[static_cast<size_t>(i)];
    // n of 0 marks a slot never filled. GradientList rejects n < 1, so a filled slot always has n
    // ≥ 1.
    if (slot.n != 0 && slot.n == n && slot.first == first && slot.last == last) {
      return slot.colours;
    }
  }
  // If GradientList throws, the slots and nextSlot_ are unchanged.
  std::vector<uint32_t> colours = GradientList(n, first, last);
  TSlot& slot = slots_[static_cast<size_t>(nextSlot_)];
  slot = {n, first, last, std::move(colours)};
  // Slots are overwritten in turn. A list survives until 16 further new lists have been computed.
  nextSlot_ = (nextSlot_ + 1) % kSlotCount;
  return slot.colours;
}

TGradientCache& SharedGradientCache() {
  static TGradientCache cache;
  return cache;
}

TLineRange VisibleGradientLines(const Rect& rect, bool vertical, const Rect& clip) {
  if (rect.width <= 0 || rect.height <= 0) {
    return {};
  }
  // Rectangles are half-open, so touching edges do not meet.
  const bool meets = rect.left < clip.Right() && clip.left < rect.Right() &&
                     rect.top < clip.Bottom() && clip.top < rect.Bottom();
  if (!meets) {
    return {};
  }
  const int start = vertical ? rect.top : rect.left;
  const int length = vertical ? rect.height : rect.width;
  const int clipStart = vertical ? clip.top : clip.left;
  const int clipEnd = vertical ? clip.Bottom() : clip.Right();
  // For example, vertical rect top 10, height 20 with clip rows 0..15 gives lines {0, 5}.
  return {std::max(clipStart - start, 0), std::min(clipEnd - start, length)};
}

void FillGradient(TPixelImage& target, const Rect& rect, uint32_t first, bool vertical,
                  uint32_t last, TGradientCache& cache) {
  const int n = vertical ? rect.height : rect.width;
  if (n <= 0) {
    return;
  }
  // The clip is the target's own bounds, so lines outside the image are never computed or painted.
  const TLineRange lines =
      VisibleGradientLines(rect, vertical, {0, 0, target.Width(), target.Height()});
  if (lines.IsEmpty()) {
    return;
  }
  // The list has n entries, and lines lie within 0..n, so every index is valid.
  const std::vector<uint32_t>& colours = cache.Get(n, first, last);
  for (int i = lines.first; i < lines.end; ++i) {
    const uint32_t colour = colours[static_cast<size_t>(i)];
    const Rect line = vertical ? Rect{rect.left, rect.top + i, rect.width, 1}
                               : Rect{rect.left + i, rect.top, 1, rect.height};
    // The line is also clamped to the image across the other axis and at negative coordinates.
    const int endX = std::min(line.Right(), target.Width());
    const int endY = std::min(line.Bottom(), target.Height());
    for (int y = std::max(line.top, 0); y < endY; ++y) {
      for (int x = std::max(line.left, 0); x < endX; ++x) {
        target.SetPixel(x, y, colour);
      }
    }
  }
}

}  // namespace tessalo::skin
