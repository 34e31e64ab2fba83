#pragma once
// Gradient fills: the colour list of a gradient, the cache that keeps the last 16 lists,
// and which lines of a rectangle a fill paints.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/layout/geometry.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// n colours from first to last (plain colours), per channel
// first + (c / 2 + i * (last - first)) / c with c = n - 1, divisions truncating toward zero;
// a single colour is the midpoint. Throws EAssertionFailed("Assertion failure") when n < 1.
std::vector<uint32_t> GradientList(int n, uint32_t first, uint32_t last);

// The last 16 gradient lists, each known by (n, first, last); a new list overwrites the
// slots in turn, 0 to 15 and round again.
class TGradientCache {
 public:
  static constexpr int kSlotCount = 16;

  // The list for (n, first, last), computed only when no slot holds it. The reference
  // stays valid until a later call overwrites its slot.
  const std::vector<uint32_t>& Get(int n, uint32_t first, uint32_t last);

  // The slot the next computed list goes to.
  int NextSlot() const { return nextSlot_; }

 private:
  struct TSlot {
    int n = 0;  // 0: never filled
    uint32_t first = 0;
    uint32_t last = 0;
    std::vector<uint32_t> colours;
  };

  std::array<TSlot, kSlotCount> slots_;
  int nextSlot_ = 0;
};

// The cache every gradient fill of the process shares; the skin paints on the window
// thread only.
TGradientCache& SharedGradientCache();

// Indexes [first, end) of the gradient lines of rect that meet clip; line 0 is the top
// row (vertical) or the left column. Empty when the rectangle misses clip.
struct TLineRange {
  int first = 0;
  int end = 0;
  bool IsEmpty() const { return end <= first; }
  bool operator==(const TLineRange&) const = default;
};
TLineRange VisibleGradientLines(const Rect& rect, bool vertical, const Rect& clip);

// Fills rect of target with the gradient from first to last (plain colours), top to
// bottom when vertical, else left to right.
void FillGradient(TPixelImage& target, const Rect& rect, uint32_t first, bool vertical,
                  uint32_t last, TGradientCache& cache);

}  // namespace tessalo::skin
