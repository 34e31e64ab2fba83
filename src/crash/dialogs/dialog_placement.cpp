/*
 * Computes pixel boxes for the report dialogs: centring inside a work area, restoring the detailed
 * window from its stored settings, and the compact width.
 */
#include "crash/dialogs/dialog_placement.h"

#include <algorithm>

namespace tessalo {

TScreenBox CentredIn(const TScreenBox& workArea, int width, int height) {
  return {workArea.left + (workArea.width - width) / 2,
          workArea.top + (workArea.height - height) / 2, width, height};
}

TScreenBox DetailedWindowBox(const TFaultlogSettings& settings, const TScreenBox& workArea) {
  // Size is clamped to between 1 and the work area. The max(1, ...) keeps clamp's bounds in order
  // when the work area is empty.
  int width = std::clamp(settings.width, 1, std::max(1, workArea.width));
  int height = std::clamp(settings.height, 1, std::max(1, workArea.height));
  // A stored position is used only when both coordinates are present and the whole box lies inside
  // the work area. Otherwise the window is centred.
  if (settings.left && settings.top) {
    TScreenBox stored{*settings.left, *settings.top, width, height};
    bool fits = stored.left >= workArea.left && stored.top >= workArea.top &&
                stored.Right() <= workArea.Right() && stored.Bottom() <= workArea.Bottom();
    if (fits) {
      return stored;
    }
  }
  return CentredIn(workArea, width, height);
}

int CompactWindowWidth(int widestLine, int frameWidth) {
  // For example, a widest line of 400 with a frame of 8 gives 424. Results are kept between 340
  // and 640.
  return std::clamp(widestLine + 16 + frameWidth, 340, 640);
}

}  // namespace tessalo
