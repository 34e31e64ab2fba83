#pragma once
// Placement arithmetic of the window framework: Align, Anchors and edge snapping.

#include <vector>

#include "framework/layout/geometry.h"

namespace tessalo {

struct AlignItem {
  TAlign align = TAlign::alNone;
  Rect bounds;  // current bounds, in the parent's client coordinates
};

// Places aligned children in the parent's client area the way a classic form
// does: top, bottom, left, right, then client, each group ordered by position.
// Children with alNone keep their bounds. Returns the new bounds, in input order.
std::vector<Rect> AlignChildren(const Rect& clientArea, const std::vector<AlignItem>& items);

// New bounds of an anchored control when its parent's client size changes from
// originParent (when the anchors were taken) to parent. Opposite anchors stretch;
// no anchor on an axis keeps the control centred as it was.
Rect AnchorBounds(const Rect& origin, Size originParent, Size parent, TAnchors anchors);

// Moves a window's top-left corner onto an edge of the work area when it comes
// within `distance` pixels of it.
Rect SnapToEdges(const Rect& window, const Rect& workArea, int distance);

}  // namespace tessalo
