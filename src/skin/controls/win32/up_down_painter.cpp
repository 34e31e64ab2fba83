/*
 * Skins a platform up-down window by subclassing it. The constructor registers with the form and
 * installs SubclassProc, which passes every message to Handle until WM_NCDESTROY takes the
 * subclass off again. Handle answers the skin query and the background erase itself and paints
 * WM_PAINT from the skin. It hands all other messages to the default procedure, then repaints
 * after the ones that can change the hot, pressed or enabled look. Paint builds the whole picture
 * in a memory bitmap and copies it out in one BitBlt, and the destructor removes the subclass only
 * while it is still installed.
 */
#include "skin/controls/win32/up_down_painter.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "skin/frame/win32/skin_form.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/primitives/win32/skin_drawing.h"

namespace tessalo::skin {
namespace {

// The same id must be passed to SetWindowSubclass and to both RemoveWindowSubclass calls, or the
// removal finds no subclass.
constexpr UINT_PTR kSubclassId = 0x7E56;
// First half (up) then second half (down), each normal, pressed, disabled, hot.
constexpr int kFrames = 8;

}  // namespace

TSkinUpDown::TSkinUpDown(TWinControl& edit, HWND upDown, TSkinForm& form)
    : TComponent(&edit), window_(upDown), form_(form), skin_(form.Skin()) {
  form_.Register(this);
  // subclassed_ records whether installing the subclass succeeded, so the destructor only removes
  // a subclass that is really there.
  subclassed_ = SetWindowSubclass(window_, SubclassProc, kSubclassId,
                                  reinterpret_cast<DWORD_PTR>(this)) != FALSE;
  // Forces a repaint so the skinned picture replaces the control's current one at once.
  InvalidateRect(window_, nullptr, TRUE);
}

TSkinUpDown::~TSkinUpDown() {
  form_.Unregister(this);
  if (subclassed_) {
    RemoveWindowSubclass(window_, SubclassProc, kSubclassId);
    // Repaints so the control's own drawing comes back once the subclass is gone.
    InvalidateRect(window_, nullptr, TRUE);
  }
}

HWND TSkinUpDown::CompanionOf(HWND edit) {
  struct TSearch {
    HWND edit;
    HWND found;
  } search{edit, nullptr};
  // EnumChildWindows walks the children of the edit's parent and their descendants, and the
  // callback returns FALSE at the first up-down whose buddy is the edit.
  EnumChildWindows(
      GetParent(edit),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(data);
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::strcmp(name, UPDOWN_CLASSA) == 0 &&
            reinterpret_cast<HWND>(SendMessageW(window, UDM_GETBUDDY, 0, 0)) == s->edit) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

LRESULT CALLBACK TSkinUpDown::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TSkinUpDown*>(data);
  // WM_NCDESTROY is the window's last message. The subclass comes off here and subclassed_ is
  // cleared, so the destructor does not try to remove it again from a destroyed handle.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    self->subclassed_ = false;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT TSkinUpDown::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgIsSkinned:
      return 1;
    // The background is not erased because Paint covers the whole client area, which avoids a
    // flash of the default background.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_MOUSEMOVE:
      // TrackMouseEvent requests a single WM_MOUSELEAVE. tracking_ stops a new request on every
      // move, and the leave case clears it so the next entry asks again.
      if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
      }
      break;
    case WM_MOUSELEAVE:
      tracking_ = false;
      break;
    default:
      break;
  }
  // The default handling runs first, so the control updates its capture, value and auto-repeat
  // timer before the repaint reads that state.
  LRESULT result = DefSubclassProc(window_, message, wParam, lParam);
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_TIMER:
    case WM_ENABLE:
      PaintNow();
      break;
    default:
      break;
  }
  return result;
}

void TSkinUpDown::PaintNow() {
  HDC dc = GetDC(window_);
  Paint(dc);
  ReleaseDC(window_, dc);
}

void TSkinUpDown::Paint(HDC target) {
  RECT rect;
  GetClientRect(window_, &rect);
  // There is nothing to draw in an empty client area, and a zero-sized bitmap could not be
  // created.
  if (rect.right <= 0 || rect.bottom <= 0) {
    return;
  }
  UniqueMemoryDc memory(CreateCompatibleDC(target));
  UniqueBitmap bitmap(CreateCompatibleBitmap(target, rect.right, rect.bottom));
  if (!memory || !bitmap) {
    return;
  }
  ScopedSelectObject select(memory.Get(), bitmap.Get());
  FillRect(memory.Get(), &rect, skin_.ButtonFaceBrush());
  const TDataSkinBorder* element = skin_.Skin().upDownVert.get();
  if (element != nullptr && !element->bitmap.IsEmpty()) {
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(window_, &cursor);
    bool inside = PtInRect(&rect, cursor) != FALSE;
    // A half counts as pressed only while this window holds the capture and the left button's high
    // bit is set.
    bool pressing = GetCapture() == window_ && (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    bool enabled = IsWindowEnabled(window_) != FALSE;
    // Splits the control into two halves; for example, a bottom of 21 gives middle 10, so the up
    // half covers rows 0 to 9 and the down half rows 10 to 20.
    int middle = rect.bottom / 2;
    for (int half = 0; half < 2; ++half) {
      RECT part{0, half == 0 ? 0 : middle, rect.right, half == 0 ? middle : rect.bottom};
      bool under = inside && (half == 0 ? cursor.y < middle : cursor.y >= middle);
      // The order of the tests decides the state. Disabled (3) wins over everything, then pressed
      // under the cursor (2), then hot (4), and otherwise normal (1).
      int state = !enabled ? 3 : (under && pressing) ? 2 : under ? 4 : 1;
      // Frames count from 1: the up half uses 1 to 4 and the down half 5 to 8, so the down half
      // pressed is 1*4+2 = 6.
      int index = half * 4 + state;
      DrawNineSlice(memory.Get(), part, element->bitmap, {kFrames, index, false}, element->margins,
                    element->tile == 1, element->trans == 1);
      if (!element->mask.IsEmpty()) {
        DrawGlyphCentred(memory.Get(), part, element->mask, kFrames, index, true);
      }
    }
  }
  BitBlt(target, 0, 0, rect.right, rect.bottom, memory.Get(), 0, 0, SRCCOPY);
}

}  // namespace tessalo::skin
