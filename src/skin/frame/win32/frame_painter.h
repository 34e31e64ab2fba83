#pragma once
// Paints a skinned window frame, off screen first so that the window never shows a
// half-drawn frame.

#include <windows.h>

#include <string>
#include <vector>

#include "skin/data/win32/skin_data.h"
#include "skin/frame/frame_layout.h"

namespace tessalo::skin {

struct TFramePicture {
  Size window;
  TFrameSizes sizes;
  TWindowTraits traits;
  std::wstring title;
  HICON icon = nullptr;
  std::vector<TCaptionButtonSlot> buttons;
  int hotButton = -1;
  int pressedButton = -1;
};

// The caption buttons and the title's box for a window; the font measures the title.
void LayoutFrame(const TSkinData& skin, TFramePicture& picture);

// The frame into dc at (0, 0), the client area left alone.
void PaintFrame(HDC dc, const TSkinData& skin, const TFramePicture& picture);

// The frame through a memory bitmap onto the window's own device context.
void PaintFrameToWindow(HWND window, const TSkinData& skin, const TFramePicture& picture);

// The window's shape: the client area and every border, transparent border pixels cut
// out; null when no border is transparent (the whole rectangle).
UniqueRegion BuildFrameRegion(const TSkinData& skin, const TFramePicture& picture);

}  // namespace tessalo::skin
