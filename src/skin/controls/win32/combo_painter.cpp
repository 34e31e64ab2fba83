/*
 * Subclasses the combo box's drawing window and lays the skin's sunken edge and drop-down button
 * over what the platform paints. Handle lets the platform handle each message first, then
 * PaintFrame repaints the edge and button through a memory bitmap, clipped so the platform's item
 * stays visible. DrawFrame picks the pictures and State picks the frame from the enabled, dropped
 * or pressed, and pointer-over states; tracking_ records whether a mouse-leave notice is armed,
 * which is what gives the hot state.
 */
#include "skin/controls/win32/combo_painter.h"

#include <commctrl.h>

#include <cstring>

#include "skin/frame/win32/skin_form.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/primitives/win32/skin_drawing.h"

namespace tessalo::skin {
namespace {

constexpr UINT_PTR kSubclassId = 0x7E57;
// Edge and button: normal, pressed, disabled, hot.
constexpr int kFrames = 4;
// [ExtraImages]: the drop-down arrow's pictures come first, in the same order.
constexpr int kExtraFrames = 5;

// An element draws only when it exists and has a picture; otherwise that part keeps the button
// face fill.
bool Usable(const TDataSkinObject* element) {
  return element != nullptr && !element->bitmap.IsEmpty();
}

// The element's own frame count wins; zero or a negative count falls back to the layout's, e.g.
// frame 0 with fallback 4 gives 4.
int FramesOf(const TDataSkinObject& element, int fallback) {
  return element.frame > 0 ? element.frame : fallback;
}

}  // namespace

TSkinComboBox::TSkinComboBox(TWinControl& control, TSkinForm& form)
    : TComponent(&control),
      window_(DrawingWindow(control.Handle())),
      form_(form),
      skin_(form.Skin()) {
  // Registered even when no drawing window is found, so the form still frees it when the skin is
  // taken off.
  form_.Register(this);
  if (window_ != nullptr) {
    subclassed_ = SetWindowSubclass(window_, SubclassProc, kSubclassId,
                                    reinterpret_cast<DWORD_PTR>(this)) != FALSE;
    InvalidateRect(window_, nullptr, TRUE);
  }
}

TSkinComboBox::~TSkinComboBox() {
  form_.Unregister(this);
  if (subclassed_) {
    RemoveWindowSubclass(window_, SubclassProc, kSubclassId);
    InvalidateRect(window_, nullptr, TRUE);
  }
}

HWND TSkinComboBox::DrawingWindow(HWND control) {
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  if (std::strcmp(name, WC_COMBOBOXEXA) == 0) {
    return reinterpret_cast<HWND>(SendMessageW(control, CBEM_GETCOMBOCONTROL, 0, 0));
  }
  return control;
}

LRESULT CALLBACK TSkinComboBox::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TSkinComboBox*>(data);
  // On the window's last message the subclass removes itself and records that, so the destructor
  // does not remove it again from a destroyed window.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    self->subclassed_ = false;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT TSkinComboBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgIsSkinned:
      return 1;
    // Background erasing is swallowed; PaintFrame fills everything outside the item itself.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      // The platform paints the item (through its owner for a ComboBoxEx32) as usual;
      // the edge and the button are drawn over it at once.
      LRESULT painted = DefSubclassProc(window_, message, wParam, lParam);
      PaintFrame();
      return painted;
    }
    // The first move arms a mouse-leave notice, and while it is armed State returns the hot frame.
    // WM_MOUSELEAVE clears the flag so the next move arms it again.
    case WM_MOUSEMOVE:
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
  LRESULT result = DefSubclassProc(window_, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case CB_SETCURSEL:
    case CB_SHOWDROPDOWN:
      // The platform draws its own button and focus straight to the window on these.
      PaintFrame();
      break;
    default:
      break;
  }
  return result;
}

// Frames counted from 1: disabled gives 3, dropped down or button pressed gives 2, pointer over
// gives 4, anything else 1. Disabled is checked first, so a disabled box never shows pressed or
// hot.
int TSkinComboBox::State() const {
  if (!IsWindowEnabled(window_)) {
    return 3;
  }
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  bool pressed = SendMessageW(window_, CB_GETDROPPEDSTATE, 0, 0) != 0 ||
                 (GetComboBoxInfo(window_, &info) && (info.stateButton & STATE_SYSTEM_PRESSED));
  if (pressed) {
    return 2;
  }
  // A focused drop-down list shows its focus by the item's highlight; a lit button would
  // tell the user the pointer is over it.
  return tracking_ ? 4 : 1;
}

void TSkinComboBox::PaintFrame() {
  RECT rect;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!IsWindowVisible(window_) || !GetClientRect(window_, &rect) || rect.right <= 0 ||
      rect.bottom <= 0 || !GetComboBoxInfo(window_, &info)) {
    return;
  }
  HDC target = GetDC(window_);
  {
    UniqueMemoryDc memory(CreateCompatibleDC(target));
    UniqueBitmap bitmap(CreateCompatibleBitmap(target, rect.right, rect.bottom));
    if (memory && bitmap) {
      ScopedSelectObject select(memory.Get(), bitmap.Get());
      FillRect(memory.Get(), &rect, skin_.ButtonFaceBrush());
      DrawFrame(memory.Get(), rect, info);
      // The item stays as the platform drew it.
      int saved = SaveDC(target);
      ExcludeClipRect(target, info.rcItem.left, info.rcItem.top, info.rcItem.right,
                      info.rcItem.bottom);
      BitBlt(target, 0, 0, rect.right, rect.bottom, memory.Get(), 0, 0, SRCCOPY);
      RestoreDC(target, saved);
    }
  }
  ReleaseDC(window_, target);
}

void TSkinComboBox::DrawFrame(HDC dc, const RECT& rect, const COMBOBOXINFO& info) const {
  const TSkinModel& model = skin_.Skin();
  int state = State();
  // A button picture with style 2 covers the whole box, and the sunken edge picture stands in as
  // its mirror when the button sits on the left (WS_EX_LEFTSCROLLBAR). Either way it is drawn with
  // the last flag set and nothing else is drawn.
  if (Usable(model.comboButton.get()) && model.comboButton->style == 2) {
    // One picture of the whole box, button included; its mirror for a button on the left.
    bool left = (GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    const TDataSkinObject* whole = model.comboButton.get();
    if (left && Usable(model.sunkEdge.get())) {
      whole = model.sunkEdge.get();
    }
    DrawNineSlice(dc, rect, whole->bitmap, {FramesOf(*whole, kFrames), state, false},
                  whole->margins, whole->tile == 1, true);
    return;
  }
  // Otherwise the edge covers the whole box, and the button picture goes over the rectangle the
  // platform reports for its button, skipped when that rectangle is empty.
  if (Usable(model.sunkEdge.get())) {
    const TDataSkinObject& edge = *model.sunkEdge;
    DrawNineSlice(dc, rect, edge.bitmap, {FramesOf(edge, kFrames), state, false}, edge.margins,
                  edge.tile == 1, edge.trans == 1);
  }
  const RECT& button = info.rcButton;
  if (Usable(model.comboButton.get()) && button.right > button.left) {
    const TDataSkinBorder& picture = *model.comboButton;
    DrawNineSlice(dc, button, picture.bitmap, {FramesOf(picture, kFrames), state, false},
                  picture.margins, picture.tile == 1, picture.trans == 1);
    // The arrow is centred on the button with the same state index, e.g. state 2 picks the pressed
    // arrow.
    if (Usable(model.extraImages.get())) {
      const TDataSkinObject& glyphs = *model.extraImages;
      DrawGlyphCentred(dc, button, glyphs.bitmap, FramesOf(glyphs, kExtraFrames), state,
                       glyphs.trans == 1);
    }
  }
}

}  // namespace tessalo::skin
