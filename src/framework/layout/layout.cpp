/*
 * Rectangle arithmetic for placing controls, with no window calls. AlignChildren goes through the
 * align groups in a fixed order, and each child takes a strip off the free rectangle that remains.
 * AnchorBounds moves or stretches one control, axis by axis, by how much its parent's size
 * changed. SnapToEdges pulls a window onto nearby work-area edges.
 */
#include "framework/layout/layout.h"

#include <algorithm>
#include <cstdlib>

namespace tessalo {

namespace {

// Order inside one align group: nearest to the edge being filled comes first.
bool ComesFirst(TAlign align, const Rect& a, const Rect& b) {
  switch (align) {
    case TAlign::alTop:
      return a.top < b.top;
    case TAlign::alBottom:
      return a.Bottom() > b.Bottom();
    case TAlign::alLeft:
      return a.left < b.left;
    case TAlign::alRight:
      return a.Right() > b.Right();
    default:
      return false;
  }
}

}  // namespace

// Example: in a client area of 0,0,400,300, a 30-high alTop child gets 0,0,400,30, leaving free
// space from top 30 with height 270. A 20-high alBottom child then gets 0,280,400,20, and an
// alClient child gets 0,30,400,250.
std::vector<Rect> AlignChildren(const Rect& clientArea, const std::vector<AlignItem>& items) {
  std::vector<Rect> result;
  result.reserve(items.size());
  for (const AlignItem& item : items) {
    result.push_back(item.bounds);
  }
  Rect free = clientArea;
  const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                          TAlign::alClient};
  for (TAlign align : order) {
    std::vector<size_t> group;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].align == align) {
        group.push_back(i);
      }
    }
    // stable_sort keeps input order among children at the same position. alClient children always
    // compare false, so they stay in input order.
    std::stable_sort(group.begin(), group.end(), [&](size_t a, size_t b) {
      return ComesFirst(align, items[a].bounds, items[b].bounds);
    });
    for (size_t i : group) {
      Rect& r = result[i];
      switch (align) {
        case TAlign::alTop:
          r = {free.left, free.top, free.width, r.height};
          free.top += r.height;
          free.height -= r.height;
          break;
        case TAlign::alBottom:
          r = {free.left, free.Bottom() - r.height, free.width, r.height};
          free.height -= r.height;
          break;
        case TAlign::alLeft:
          r = {free.left, free.top, r.width, free.height};
          free.left += r.width;
          free.width -= r.width;
          break;
        case TAlign::alRight:
          r = {free.Right() - r.width, free.top, r.width, free.height};
          free.width -= r.width;
          break;
        case TAlign::alClient:
          // Every alClient child receives the same remaining rectangle, so several of them
          // overlap.
          r = free;
          break;
        case TAlign::alNone:
          break;
      }
      // Only the child's size is clamped to zero when the strips outgrow the client area.
      r.width = std::max(r.width, 0);
      r.height = std::max(r.height, 0);
    }
  }
  return result;
}

Rect AnchorBounds(const Rect& origin, Size originParent, Size parent, TAnchors anchors) {
  auto axis = [](int start, int length, int oldSpace, int newSpace, bool nearAnchor, bool farAnchor,
                 int& outStart, int& outLength) {
    // Example for a parent growing from 400 to 500, so delta is 100: with both anchors the length
    // grows by 100, with only the far anchor the start moves by 100, and with neither anchor the
    // start moves by 50.
    int delta = newSpace - oldSpace;
    outStart = start;
    outLength = length;
    if (nearAnchor && farAnchor) {
      outLength = std::max(length + delta, 0);
    } else if (farAnchor) {
      outStart = start + delta;
    } else if (!nearAnchor) {
      // delta / 2 truncates toward zero, so a growth of 5 moves the control by 2.
      outStart = start + delta / 2;
    }
  };
  Rect r;
  axis(origin.left, origin.width, originParent.width, parent.width, anchors & akLeft,
       anchors & akRight, r.left, r.width);
  axis(origin.top, origin.height, originParent.height, parent.height, anchors & akTop,
       anchors & akBottom, r.top, r.height);
  return r;
}

Rect SnapToEdges(const Rect& window, const Rect& workArea, int distance) {
  Rect r = window;
  // Comparisons are strict and the near edge wins. Example: with distance 10, a left 9 pixels from
  // the work area's left goes to it; at exactly 10 it stays.
  if (std::abs(r.left - workArea.left) < distance) {
    r.left = workArea.left;
  } else if (std::abs(r.Right() - workArea.Right()) < distance) {
    r.left = workArea.Right() - r.width;
  }
  if (std::abs(r.top - workArea.top) < distance) {
    r.top = workArea.top;
  } else if (std::abs(r.Bottom() - workArea.Bottom()) < distance) {
    r.top = workArea.Bottom() - r.height;
  }
  return r;
}

}  // namespace tessalo
