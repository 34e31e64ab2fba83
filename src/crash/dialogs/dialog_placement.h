#pragma once
// Where the report dialogs go on the screen, in pixels.

#include "crash/dialogs/faultlog_settings.h"

namespace tessalo {

struct TScreenBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool operator==(const TScreenBox&) const = default;
};

// A window of the given size centred on the work area.
TScreenBox CentredIn(const TScreenBox& workArea, int width, int height);

// The detailed mode's window from the stored settings: kept where it was when it lies
// wholly inside the work area, else centred (and no larger than the work area).
TScreenBox DetailedWindowBox(const TFaultlogSettings& settings, const TScreenBox& workArea);

// The compact mode's width from its message's widest line and the window frame.
int CompactWindowWidth(int widestLine, int frameWidth);

}  // namespace tessalo
