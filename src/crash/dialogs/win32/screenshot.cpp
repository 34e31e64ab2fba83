/*
 * Takes a picture of this process's own windows and saves it as PNG. CaptureArea picks the screen
 * rectangle, and Take fills a 32-bit top-down bitmap of that size with grey. It then copies the
 * screen only through the region where our windows are not hidden by other windows, adds a red
 * frame round the focused control and the cursor, and copies the pixels out. The system palette
 * stays selected into the screen DC for the whole copy. WritePng reduces those pixels to a palette
 * and writes the encoded bytes.
 */
#include "crash/dialogs/win32/screenshot.h"

#include <fstream>

#include "crash/dialogs/palette_image.h"
#include "crash/dialogs/win32/system_palette.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

// Stays wherever no visible part of this process's windows lies, so desktop and foreign windows
// never show.
constexpr COLORREF kBlank = RGB(128, 128, 128);

// A window counts as ours when its owning process id equals this process's id.
bool IsOwnWindow(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

// A zero-width or inverted rectangle, e.g. left 10 and right 10, has no area.
bool HasArea(const RECT& rect) {
  return rect.right > rect.left && rect.bottom > rect.top;
}

bool IsShownOwnWindow(HWND window) {
  RECT bounds;
  return IsOwnWindow(window) && IsWindowVisible(window) && !IsIconic(window) &&
         GetWindowRect(window, &bounds) && HasArea(bounds);
}

// The parts of the screen where this process's windows can be seen: walks the top-level
// windows from the top of the z-order, and what a foreign window covers stays covered.
UniqueRegion OwnVisibleRegion() {
  UniqueRegion own(CreateRectRgn(0, 0, 0, 0));
  UniqueRegion covered(CreateRectRgn(0, 0, 0, 0));
  // Walks down from the topmost window, so `covered` always holds exactly the windows above the
  // current one. Example: a foreign window at (0,0)-(100,100) above ours at (50,50)-(200,200)
  // leaves ours minus that corner square.
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    RECT bounds;
    if (!IsWindowVisible(window) || IsIconic(window) || !GetWindowRect(window, &bounds) ||
        !HasArea(bounds)) {
      continue;
    }
    UniqueRegion area(CreateRectRgnIndirect(&bounds));
    if (IsOwnWindow(window)) {
      UniqueRegion uncovered(CreateRectRgn(0, 0, 0, 0));
      // Only the part of our window that no window above it hides is added.
      CombineRgn(uncovered.Get(), area.Get(), covered.Get(), RGN_DIFF);
      CombineRgn(own.Get(), own.Get(), uncovered.Get(), RGN_OR);
    }
    // Every visible window, ours or foreign, hides what lies below it.
    CombineRgn(covered.Get(), covered.Get(), area.Get(), RGN_OR);
  }
  return own;
}

std::optional<RECT> CaptureArea(bool activeWindowOnly) {
  RECT area{};
  HWND foreground = GetForegroundWindow();
  // The foreground window is used only when it is ours and shown; otherwise this falls through to
  // the union even with `activeWindowOnly`.
  if (activeWindowOnly && foreground && IsShownOwnWindow(foreground)) {
    GetWindowRect(foreground, &area);
    return area;
  }
  bool any = false;
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    RECT bounds;
    if (IsShownOwnWindow(window) && GetWindowRect(window, &bounds)) {
      // The first match takes its bounds alone, and each later one widens the area.
      UnionRect(&area, any ? &area : &bounds, &bounds);
      any = true;
    }
  }
  if (!any) {
    return std::nullopt;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // Clipped to the monitor nearest the union; if the monitor info can't be read, the union stays
  // unclipped, and a union off that monitor gives nothing.
  if (GetMonitorInfoA(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &monitor)) {
    RECT limited;
    if (!IntersectRect(&limited, &area, &monitor.rcMonitor)) {
      return std::nullopt;
    }
    area = limited;
  }
  return area;
}

// Uses the focus window of the foreground thread, and only when it belongs to this process, moved
// from screen to bitmap coordinates.
void DrawFocusFrame(HDC dc, POINT origin) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(0, &info) || !info.hwndFocus || !IsOwnWindow(info.hwndFocus)) {
    return;
  }
  RECT bounds;
  GetWindowRect(info.hwndFocus, &bounds);
  OffsetRect(&bounds, -origin.x, -origin.y);
  UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0)));
  FrameRect(dc, &bounds, red.Get());
  // Shrinking by one pixel puts the second frame inside the first, so the border is two pixels
  // wide.
  InflateRect(&bounds, -1, -1);
  FrameRect(dc, &bounds, red.Get());
}

void DrawCursor(HDC dc, POINT origin) {
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  if (!GetCursorInfo(&cursor) || !(cursor.flags & CURSOR_SHOWING) || !cursor.hCursor) {
    return;
  }
  ICONINFO icon{};
  POINT hotSpot{};
  if (GetIconInfo(cursor.hCursor, &icon)) {
    hotSpot = {static_cast<LONG>(icon.xHotspot), static_cast<LONG>(icon.yHotspot)};
    // GetIconInfo hands over new mask and colour bitmaps; wrapping them frees both at the end of
    // this block, since only the hotspot is needed.
    UniqueBitmap mask(icon.hbmMask);
    UniqueBitmap colour(icon.hbmColor);
  }
  // Subtracting the hotspot puts the cursor's active point on its screen position; it is drawn at
  // 32 by 32 pixels.
  DrawIconEx(dc, cursor.ptScreenPos.x - origin.x - hotSpot.x,
             cursor.ptScreenPos.y - origin.y - hotSpot.y, cursor.hCursor, 32, 32, 0, nullptr,
             DI_NORMAL);
}

}  // namespace

std::optional<TScreenshot> TScreenshot::Take(bool activeWindowOnly) {
  std::optional<RECT> area = CaptureArea(activeWindowOnly);
  if (!area) {
    return std::nullopt;
  }
  TScreenshot shot;
  shot.origin_ = {area->left, area->top};
  shot.width_ = area->right - area->left;
  shot.height_ = area->bottom - area->top;

  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = shot.width_;
  format.bmiHeader.biHeight = -shot.height_;  // rows from the top
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  ScopedGetDc screen(nullptr);
  // Kept alive until Take returns, so the palette is realised while BitBlt reads the screen.
  TSystemPaletteSelection systemPalette(screen.Get());
  void* bits = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(screen.Get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  UniqueMemoryDc memory(CreateCompatibleDC(screen.Get()));
  // Any failed allocation gives no screenshot.
  if (!bitmap || !memory || !bits) {
    return std::nullopt;
  }
  {
    ScopedSelectObject selected(memory.Get(), bitmap.Get());
    // Blank first, then copy only where our windows show.
    UniqueBrush blank(CreateSolidBrush(kBlank));
    RECT whole{0, 0, shot.width_, shot.height_};
    FillRect(memory.Get(), &whole, blank.Get());
    UniqueRegion own = OwnVisibleRegion();
    // The region is in screen coordinates; shifting by the origin maps it onto the bitmap.
    OffsetRgn(own.Get(), -shot.origin_.x, -shot.origin_.y);
    SelectClipRgn(memory.Get(), own.Get());
    BitBlt(memory.Get(), 0, 0, shot.width_, shot.height_, screen.Get(), shot.origin_.x,
           shot.origin_.y, SRCCOPY);
    // The clip is removed so the focus frame and cursor can also be drawn over grey parts.
    SelectClipRgn(memory.Get(), nullptr);
    DrawFocusFrame(memory.Get(), shot.origin_);
    DrawCursor(memory.Get(), shot.origin_);
    // The bits are read directly below, so any pending GDI drawing must be finished first.
    GdiFlush();
  }
  const auto* first = static_cast<const uint8_t*>(bits);
  // Four bytes a pixel, e.g. 800 by 600 gives 1,920,000 bytes; the size_t cast keeps the product
  // out of int.
  shot.pixels_.assign(first, first + static_cast<size_t>(shot.width_) * shot.height_ * 4);
  return shot;
}

bool TScreenshot::WritePng(const std::string& fileName) const {
  // A default or empty shot writes no file.
  if (width_ <= 0 || height_ <= 0) {
    return false;
  }
  std::vector<uint8_t> png =
      EncodePng(ReduceToPalette(pixels_.data(), width_, height_, width_ * 4));
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // False when opening or writing the file failed.
  return static_cast<bool>(file);
}

}  // namespace tessalo
