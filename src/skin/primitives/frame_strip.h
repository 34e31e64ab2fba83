#pragma once
// Where one state image ("frame") lies in an element image that holds several of equal
// size, side by side or stacked, and the fixed borders used when it is scaled.

#include <optional>

#include "framework/layout/geometry.h"

namespace tessalo::skin {

// Widths of the fixed borders of a frame: left and right columns, top and bottom rows.
struct TMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const TMargins&) const = default;
};

// Which of count frames to use, counted from 1. Frames lie side by side unless stacked.
struct TFrameSelector {
  int count = 1;
  int index = 1;
  bool stacked = false;
};

// A frame is image width / count wide (or image height / count high when stacked),
// integer division. Nothing when count is below 1, the index is outside 1..count or the
// frame would be empty: such elements are not drawn.
std::optional<Rect> LocateFrame(Size image, const TFrameSelector& selector);

}  // namespace tessalo::skin
