/*
 * Hooks a control's WindowProc to wrap skin painting around the previous procedure, which it keeps
 * and puts back on destruction. Handle answers the skin's own messages and passes everything
 * through unchanged until painting is switched on. After that, BeforeMessage may replace a
 * message; otherwise the previous procedure runs and AfterMessage repaints. PaintNow renders Draw
 * into a memory bitmap and copies it to the window in one step.
 */
#include "skin/controls/win32/skin_control.h"

#include "skin/frame/win32/skin_form.h"
#include "skin/frame/win32/skin_messages.h"

namespace tessalo::skin {

TSkinControl::TSkinControl(TWinControl& control, TSkinForm& form)
    : TComponent(&control), control_(control), form_(&form), previous_(control.WindowProc) {
  control_.WindowProc = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return Handle(message, wParam, lParam);
  };
  form.Register(this);
  if (control_.HandleAllocated()) {
    InvalidateRect(control_.Handle(), nullptr, TRUE);
  }
}

TSkinControl::~TSkinControl() {
  // The previous procedure is put back first, so later messages go straight to it.
  control_.WindowProc = previous_;
  if (form_ != nullptr) {
    form_->Unregister(this);
  }
  if (!destroyed_ && control_.HandleAllocated()) {
    InvalidateRect(control_.Handle(), nullptr, TRUE);
  }
}

const TSkinData& TSkinControl::Skin() const {
  return form_->Skin();
}

LRESULT TSkinControl::Previous(UINT message, WPARAM wParam, LPARAM lParam) {
  return previous_(message, wParam, lParam);
}

LRESULT TSkinControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgSkinPainting) {
    // A nonzero wParam switches painting on and invalidates the window so the skinned look
    // appears; zero switches it off.
    painting_ = wParam > 0;
    if (painting_) {
      InvalidateRect(Window(), nullptr, TRUE);
    }
    return 0;
  }
  if (message == WM_NCDESTROY) {
    destroyed_ = true;
    return Previous(message, wParam, lParam);
  }
  // This is answered even while painting is off, so discovery never gives the control a second
  // painter.
  if (message == kMsgIsSkinned) {
    return 1;
  }
  if (!painting_ || form_ == nullptr) {
    return Previous(message, wParam, lParam);
  }
  LRESULT result = 0;
  if (BeforeMessage(message, wParam, lParam, result)) {
    return result;
  }
  result = Previous(message, wParam, lParam);
  AfterMessage(message, wParam, lParam);
  return result;
}

bool TSkinControl::BeforeMessage(UINT, WPARAM, LPARAM, LRESULT&) {
  return false;
}

void TSkinControl::AfterMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
      PaintNow();
      break;
    case WM_PAINT:
      // WM_PAINT's wParam may carry a DC; when it is null, PaintNow takes the window's own.
      PaintNow(reinterpret_cast<HDC>(wParam));
      break;
    default:
      break;
  }
}

void TSkinControl::Draw(HDC, const RECT&) {}

void TSkinControl::PaintNow(HDC dc) {
  if (destroyed_ || !control_.HandleAllocated() || !IsWindowVisible(Window())) {
    return;
  }
  RECT rect;
  GetClientRect(Window(), &rect);
  if (rect.right <= 0 || rect.bottom <= 0) {
    return;
  }
  HDC target = dc != nullptr ? dc : GetDC(Window());
  // An exception from Draw is caught so that a window DC taken here is still released.
  try {
    UniqueMemoryDc memory(CreateCompatibleDC(target));
    UniqueBitmap bitmap(CreateCompatibleBitmap(target, rect.right, rect.bottom));
    if (memory && bitmap) {
      ScopedSelectObject select(memory.Get(), bitmap.Get());
      Draw(memory.Get(), rect);
      BitBlt(target, 0, 0, rect.right, rect.bottom, memory.Get(), 0, 0, SRCCOPY);
    }
  } catch (const std::exception&) {
    // The control stays as the platform drew it.
  }
  if (dc == nullptr) {
    ReleaseDC(Window(), target);
  }
}

}  // namespace tessalo::skin
