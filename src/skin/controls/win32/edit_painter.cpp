/*
 * Replaces the platform's non-client painting of an edit with the skin's sunken edge. WM_NCPAINT
 * is answered by PaintBorder alone, and focus, enable and size changes repaint the edge after the
 * platform has handled them.
 */
#include "skin/controls/win32/edit_painter.h"

#include "skin/primitives/win32/skin_drawing.h"

namespace tessalo::skin {
namespace {

// The edge picture holds normal, focused, disabled and hot states.
constexpr int kEdgeFrames = 4;

}  // namespace

bool TSkinEdit::BeforeMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message == WM_NCPAINT) {
    PaintBorder();
    result = 0;
    return true;
  }
  return false;
}

void TSkinEdit::AfterMessage(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
      PaintBorder();
      break;
    default:
      break;
  }
}

void TSkinEdit::PaintBorder() {
  const TDataSkinObject* edge = Skin().Skin().sunkEdge.get();
  if (WindowDestroyed() || edge == nullptr || edge->bitmap.IsEmpty()) {
    return;
  }
  RECT window;
  GetWindowRect(Window(), &window);
  POINT origin{0, 0};
  ClientToScreen(Window(), &origin);
  RECT client;
  GetClientRect(Window(), &client);
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  int left = origin.x - window.left;
  int top = origin.y - window.top;
  // The client's offset inside the window is the border width, e.g. a 2-pixel border gives left 2
  // and top 2. With no border on the left and none on the top, there is nothing to paint.
  if (width <= 0 || height <= 0 || (left <= 0 && top <= 0)) {
    return;
  }
  int frames = edge->frame > 0 ? edge->frame : kEdgeFrames;
  // Frames are counted from 1: disabled 3, focused 2, else 1. std::min keeps the index inside a
  // picture with fewer frames.
  int state = !IsWindowEnabled(Window()) ? 3 : GetFocus() == Window() ? 2 : 1;
  HDC dc = GetWindowDC(Window());
  {
    UniqueMemoryDc memory(CreateCompatibleDC(dc));
    UniqueBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    if (memory && bitmap) {
      ScopedSelectObject select(memory.Get(), bitmap.Get());
      RECT all{0, 0, width, height};
      FillRect(memory.Get(), &all, Skin().ButtonFaceBrush());
      DrawNineSlice(memory.Get(), all, edge->bitmap, {frames, std::min(state, frames), false},
                    edge->margins, edge->tile == 1, edge->trans == 1);
      // The client area is cut out so the edit's own text is not covered.
      ExcludeClipRect(dc, left, top, left + client.right, top + client.bottom);
      BitBlt(dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
    }
  }
  ReleaseDC(Window(), dc);
}

}  // namespace tessalo::skin
