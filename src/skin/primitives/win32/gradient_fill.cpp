/*
 * Paints a gradient one line at a time. It resolves both colours, uses VisibleGradientLines to
 * find which lines meet the DC's clip box, takes the per-line colours from the shared cache and
 * fills each visible line with its own solid brush.
 */
#include "skin/primitives/win32/gradient_fill.h"

#include <vector>

#include "framework/handles.h"
#include "skin/primitives/gradient.h"
#include "skin/primitives/win32/skin_colours.h"

namespace tessalo::skin {

void GradientFill(HDC dc, const RECT& rect, uint32_t first, bool vertical, uint32_t last) {
  // A zero-sized rect passes here and is stopped by the line count below.
  if (rect.right < rect.left || rect.bottom < rect.top || !RectVisible(dc, &rect)) {
    return;
  }
  const uint32_t from = ResolveColour(first);
  const uint32_t to = ResolveColour(last);
  const Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  const int n = vertical ? area.height : area.width;
  if (n <= 0) {
    return;
  }
  RECT clipBox{};
  if (GetClipBox(dc, &clipBox) == ERROR) {
    return;
  }
  const TLineRange lines = VisibleGradientLines(
      area, vertical,
      {clipBox.left, clipBox.top, clipBox.right - clipBox.left, clipBox.bottom - clipBox.top});
  if (lines.IsEmpty()) {
    return;
  }
  // Colours are indexed by a line's offset from the rect's start, so clipping changes which lines
  // are painted but not their colours.
  const std::vector<uint32_t>& colours = SharedGradientCache().Get(n, from, to);
  for (int i = lines.first; i < lines.end; ++i) {
    const RECT line = vertical ? RECT{rect.left, rect.top + i, rect.right, rect.top + i + 1}
                               : RECT{rect.left + i, rect.top, rect.left + i + 1, rect.bottom};
    // One brush per line, released at the end of each iteration.
    UniqueBrush brush(CreateSolidBrush(colours[static_cast<size_t>(i)]));
    FillRect(dc, &line, brush.Get());
  }
}

}  // namespace tessalo::skin
