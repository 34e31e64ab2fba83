#include "skin/manager/dialog_width.h"

#include <algorithm>
#include <cstdint>

namespace tessalo::skin {

TDialogWidening WidenForTitle(const TDataSkinTitle* title, int fittedWidth, int textWidth,
                              int maxWidth) {
  if (title == nullptr) {
    return {fittedWidth, 0};
  }
  // 64 bits: two margins near INT_MAX and the text still add up without wrapping.
  int64_t needed = int64_t{title->margins.left} + std::max(textWidth, 0) + title->margins.right;
  int64_t limit = std::max(maxWidth, fittedWidth);
  if (needed <= fittedWidth) {
    return {fittedWidth, 0};
  }
  int width = static_cast<int>(std::min(needed, limit));
  return {width, (width - fittedWidth) / 2};
}

}  // namespace tessalo::skin
