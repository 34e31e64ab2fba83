/*
 * Paints a platform dialog's push button from the skin's five-state button picture by subclassing
 * the button window, with the object as the subclass data. Handle answers kMsgIsSkinned,
 * suppresses background erasing, paints on WM_PAINT and WM_PRINTCLIENT, tracks hover, and repaints
 * after default handling of messages that change the look. PaintNow draws through a memory bitmap,
 * and Draw chooses the picture frame from the disabled, pressed, hot, focused and default states.
 * If the window is destroyed first, the subclass is removed and subclassed_ cleared, so later
 * paints and the destructor leave the handle alone.
 */
#include "skin/manager/win32/dialog_button.h"

#include <optional>
#include <string>

#include "framework/handles.h"
#include "skin/controls/win32/button_painters.h"
#include "skin/frame/win32/skin_form.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/primitives/win32/skin_colours.h"
#include "skin/primitives/win32/skin_drawing.h"

namespace tessalo::skin {
namespace {

// The subclass ID pairs SubclassProc with this object on the button; the same pair is needed to
// remove the subclass.
constexpr UINT_PTR kSubclassId = 0x7E56;
// The push button picture holds normal, pressed, disabled, hot and focused states.
constexpr int kPushButtonFrames = 5;

// Allocates one more character than the reported length, then trims to the count actually copied,
// so a failed read gives an empty string.
std::wstring TextOf(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace

// Class names longer than the buffer are cut short and then fail the case-insensitive compare with
// "Button". Of the button styles, only BS_PUSHBUTTON and BS_DEFPUSHBUTTON qualify.
bool TDialogButtonSkin::IsPushButton(HWND window) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, "Button") != 0) {
    return false;
  }
  LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

TDialogButtonSkin::TDialogButtonSkin(HWND button, TSkinForm& form)
    : TComponent(nullptr), button_(button), form_(form) {
  // If subclassing fails, subclassed_ stays false: PaintNow draws nothing and the destructor
  // leaves the window alone, while the form still holds the object. The invalidate makes the
  // button repaint in the skin at once.
  subclassed_ = SetWindowSubclass(button_, SubclassProc, kSubclassId,
                                  reinterpret_cast<DWORD_PTR>(this)) != FALSE;
  form_.Register(this);
  InvalidateRect(button_, nullptr, TRUE);
}

TDialogButtonSkin::~TDialogButtonSkin() {
  form_.Unregister(this);
  if (subclassed_) {
    RemoveWindowSubclass(button_, SubclassProc, kSubclassId);
    InvalidateRect(button_, nullptr, TRUE);
  }
}

LRESULT CALLBACK TDialogButtonSkin::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TDialogButtonSkin*>(data);
  // The object can outlive its window, so the subclass is removed here. Clearing subclassed_ stops
  // PaintNow and the destructor from using the dead handle.
  if (message == WM_NCDESTROY) {
    // The window goes first; the object waits for the skinned dialog to free it.
    RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    self->subclassed_ = false;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT TDialogButtonSkin::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Answering 1 marks the button as already skinned, so SkinPushButtons does not wrap it a
    // second time.
    case kMsgIsSkinned:
      return 1;
    // Erasing is skipped because Draw fills the whole client rectangle itself.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // WM_PRINTCLIENT brings its DC in wParam, while WM_PAINT paints through ScopedPaint. Both
      // return without default handling, so the platform never draws over the skin.
      if (message == WM_PRINTCLIENT) {
        PaintNow(reinterpret_cast<HDC>(wParam));
        return 0;
      }
      ScopedPaint paint(button_);
      PaintNow(paint.Dc());
      return 0;
    }
    case WM_MOUSEMOVE:
      // The first move sets hot_ and asks for WM_MOUSELEAVE, which clears it again; later moves
      // only fall through to default handling.
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, button_, 0};
        TrackMouseEvent(&track);
        PaintNow();
      }
      break;
    case WM_MOUSELEAVE:
      hot_ = false;
      PaintNow();
      break;
    default:
      break;
  }
  LRESULT result = DefSubclassProc(button_, message, wParam, lParam);
  // Default handling runs first, so the repaint sees the state the message has just changed.
  if (subclassed_ && ButtonMessageChangesLook(message)) {
    PaintNow();
  }
  return result;
}

// Picks the frame of the five-frame picture by priority: disabled 3, pressed 2, hot 4, focused or
// default 5, otherwise 1. A hovered default button therefore shows 4.
int TDialogButtonSkin::Frame() const {
  if (!IsWindowEnabled(button_)) {
    return 3;
  }
  if (SendMessageW(button_, BM_GETSTATE, 0, 0) & BST_PUSHED) {
    return 2;
  }
  if (hot_) {
    return 4;
  }
  bool isDefault = (GetWindowLongPtrW(button_, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  return GetFocus() == button_ || isDefault ? 5 : 1;
}

void TDialogButtonSkin::PaintNow(HDC dc) {
  // Invisible buttons and empty client areas are skipped, since the bitmap would have no size.
  if (!subclassed_ || !IsWindowVisible(button_)) {
    return;
  }
  RECT rect;
  GetClientRect(button_, &rect);
  if (rect.right <= 0 || rect.bottom <= 0) {
    return;
  }
  // Without a DC from the caller, the button's own DC is held in own for the length of this call.
  std::optional<ScopedGetDc> own;
  if (dc == nullptr) {
    own.emplace(button_);
    dc = own->Get();
  }
  // Drawing into a memory bitmap and copying it with one BitBlt keeps half-drawn frames off
  // screen. If either GDI object fails, nothing is drawn, and exceptions are swallowed.
  try {
    UniqueMemoryDc memory(CreateCompatibleDC(dc));
    UniqueBitmap bitmap(CreateCompatibleBitmap(dc, rect.right, rect.bottom));
    if (memory && bitmap) {
      ScopedSelectObject select(memory.Get(), bitmap.Get());
      Draw(memory.Get(), rect);
      BitBlt(dc, 0, 0, rect.right, rect.bottom, memory.Get(), 0, 0, SRCCOPY);
    }
  } catch (const std::exception&) {
    // The button keeps the platform's picture.
  }
}

void TDialogButtonSkin::Draw(HDC dc, const RECT& rect) const {
  const TSkinData& skin = form_.Skin();
  // The face colour is filled first, so a skin without a button picture still leaves a plain face
  // under the text.
  FillRect(dc, &rect, skin.ButtonFaceBrush());
  const TDataSkinButton* buttons = skin.Skin().buttons.get();
  if (buttons != nullptr && !buttons->bitmap.IsEmpty()) {
    DrawNineSlice(dc, rect, buttons->bitmap, {kPushButtonFrames, Frame(), false}, buttons->margins,
                  buttons->tile == 1, buttons->trans == 1);
  }
  RECT textRect = rect;
  bool pressed = (SendMessageW(button_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  // The text moves one pixel right and down while the button is pressed.
  if (pressed) {
    OffsetRect(&textRect, 1, 1);
  }
  std::wstring text = TextOf(button_);
  auto font = reinterpret_cast<HFONT>(SendMessageW(button_, WM_GETFONT, 0, 0));
  // Falls back to the stock GUI font when the button has no font of its own.
  ScopedSelectObject selected(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  const TSkinColourTable& colours = skin.Skin().colours;
  bool enabled = IsWindowEnabled(button_) != FALSE;
  // A disabled button's text takes the button shadow colour.
  SetTextColor(dc, ResolveColour(colours[enabled ? kButtonText : kButtonShadow]));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace tessalo::skin
