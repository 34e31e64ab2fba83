/*
 * Scrolls a container's child windows when their combined extent goes past the client area.
 * ContentSize takes the farthest right and bottom edges of the visible children, and
 * UpdateScrollBars turns that into scroll ranges. ScrollTo moves the child windows with
 * ScrollWindowEx while position_ records the offset. Realign lays the children out at offset zero,
 * refreshes the bars until the client area stops changing, then restores the offset; scroll-bar
 * messages and the mouse wheel all end in ScrollTo.
 */
#include "framework/controls/scroll_box.h"

#include <algorithm>

namespace tessalo {

namespace {
const EnumNames kBorderStyleNames = {"bsNone", "bsSingle"};
constexpr int kBorderWidth = 2;
constexpr int kLineStep = 16;
}  // namespace

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 185, 41};
}

// Before the window exists, the client edge is estimated at 2 pixels per side, so 185x41 gives
// 181x37.
Size TScrollBox::ClientSize() const {
  if (HandleAllocated()) {
    return ClientArea();
  }
  int inset = border_ ? 2 * kBorderWidth : 0;
  return {std::max(bounds_.width - inset, 0), std::max(bounds_.height - inset, 0)};
}

Size TScrollBox::ClientArea() const {
  RECT client;
  GetClientRect(Handle(), &client);
  return {client.right, client.bottom};
}

Size TScrollBox::ContentSize() const {
  Size content;
  // Measured from the origin, so any space left of or above the children counts too; hidden
  // children are ignored.
  for (TControl* child : Controls()) {
    if (child->Visible()) {
      content.width = std::max(content.width, child->BoundsRect().Right());
      content.height = std::max(content.height, child->BoundsRect().Bottom());
    }
  }
  return content;
}

void TScrollBox::Realign() {
  if (!HandleAllocated()) {
    TWinControl::Realign();
    return;
  }
  // Guards against re-entry while a layout pass is in progress.
  if (realigning_) {
    return;
  }
  realigning_ = true;
  Size kept = position_;
  // Lay the children out unscrolled, then scroll them back.
  ScrollTo(0, 0);
  // A scroll bar that comes or goes changes the client area: lay out again.
  for (int round = 0; round < 2; ++round) {
    Size before = ClientArea();
    TWinControl::Realign();
    UpdateScrollBars();
    if (ClientArea() == before) {
      break;
    }
  }
  // ScrollTo clamps again, so an offset beyond the new range ends at its limit.
  ScrollTo(kept.width, kept.height);
  realigning_ = false;
}

void TScrollBox::UpdateScrollBars() {
  Size content = ContentSize();
  Size client = ClientArea();
  auto apply = [&](int bar, int extent, int page) {
    SCROLLINFO info{sizeof info};
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // Content 500 wide with a page of 200 gives a range of 0 to 499 and page 200. Content that
    // fits gets range and page 0, which removes the bar.
    info.nMax = extent > page ? extent - 1 : 0;
    info.nPage = extent > page ? static_cast<UINT>(page) : 0;
    SetScrollInfo(Handle(), bar, &info, TRUE);
  };
  apply(SB_HORZ, content.width, client.width);
  apply(SB_VERT, content.height, client.height);
}

void TScrollBox::ScrollTo(int x, int y) {
  if (!HandleAllocated()) {
    return;
  }
  Size content = ContentSize();
  Size client = ClientArea();
  // Clamped so the content's far edge never leaves a gap: content 500 with client 200 allows 0 to
  // 300.
  x = std::clamp(x, 0, std::max(content.width - client.width, 0));
  y = std::clamp(y, 0, std::max(content.height - client.height, 0));
  // Moving from 0 to 40 gives dx = -40, so the children shift 40 pixels left.
  int dx = position_.width - x;
  int dy = position_.height - y;
  if (dx == 0 && dy == 0) {
    return;
  }
  position_ = {x, y};
  // SW_INVALIDATE with SW_ERASE repaints the strip that the scroll uncovers.
  ScrollWindowEx(Handle(), dx, dy, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollPos(Handle(), SB_HORZ, x, TRUE);
  SetScrollPos(Handle(), SB_VERT, y, TRUE);
}

void TScrollBox::Scroll(int bar, WORD request) {
  SCROLLINFO info{sizeof info};
  info.fMask = SIF_ALL;
  GetScrollInfo(Handle(), bar, &info);
  int position = info.nPos;
  int page = static_cast<int>(info.nPage);
  switch (request) {
    case SB_LINEUP:
      position -= kLineStep;
      break;
    case SB_LINEDOWN:
      position += kLineStep;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // nTrackPos holds the 32-bit thumb position, unlike the 16-bit value carried in the message.
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      // nMax can lie past the scrollable end; ScrollTo clamps it.
      position = info.nMax;
      break;
    default:
      return;
  }
  if (bar == SB_VERT) {
    ScrollTo(position_.width, position);
  } else {
    ScrollTo(position, position_.height);
  }
}

LRESULT TScrollBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      // One notch of 120 scrolls 48 pixels, upward for forward rotation. Smaller deltas round down
      // to zero notches.
      int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      ScrollTo(position_.width, position_.height - notches * 3 * kLineStep);
      return 0;
    }
    default:
      return TWinControl::WndProc(message, wParam, lParam);
  }
}

void TScrollBox::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddEnum(
      "BorderStyle", kBorderStyleNames, [this] { return border_ ? 1 : 0; },
      [this](int v) { border_ = v == 1; });
  list.AddIgnored("AutoScroll");
}

void TScrollBox::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.exStyle |= WS_EX_CONTROLPARENT | (border_ ? WS_EX_CLIENTEDGE : 0);
}

}  // namespace tessalo
