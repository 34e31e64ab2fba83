/*
 * Paints buttons, check boxes and radio buttons from the skin. TSkinButtonBase takes over erasing
 * and WM_PAINT, and tracks the mouse to know when the control is hot. It repaints after any
 * message ButtonMessageChangesLook lists, and it shares background and caption drawing.
 * TSkinButton and TSkinCheckGlyph each pick a frame from the control's state.
 */
#include "skin/controls/win32/button_painters.h"

#include <algorithm>

#include "skin/primitives/win32/skin_colours.h"
#include "skin/primitives/win32/skin_drawing.h"

namespace tessalo::skin {
namespace {

// The push button picture holds normal, pressed, disabled, hot and focused states.
constexpr int kPushButtonFrames = 5;
constexpr int kGlyphGap = 4;

}  // namespace

// Messages that may change state, focus, text or enabled flag, so the picture is redrawn once the
// platform has handled them.
bool ButtonMessageChangesLook(UINT message) {
  switch (message) {
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CAPTURECHANGED:
    case WM_UPDATEUISTATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
      return true;
    default:
      return false;
  }
}

bool TSkinButtonBase::Pressed() const {
  return (SendMessageW(Window(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

bool TSkinButtonBase::BeforeMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Window(), &paint);
      PaintNow(dc);
      EndPaint(Window(), &paint);
      result = 0;
      return true;
    }
    case WM_MOUSEMOVE:
      // TrackMouseEvent asks for a single WM_MOUSELEAVE, so it is requested only on the move that
      // makes the control hot. Both cases return false, so the control still sees the mouse.
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Window(), 0};
        TrackMouseEvent(&track);
        PaintNow();
      }
      return false;
    case WM_MOUSELEAVE:
      hot_ = false;
      PaintNow();
      return false;
    default:
      return false;
  }
}

void TSkinButtonBase::AfterMessage(UINT message, WPARAM, LPARAM) {
  if (ButtonMessageChangesLook(message)) {
    PaintNow();
  }
}

void TSkinButtonBase::FillBackground(HDC dc, const RECT& rect) const {
  // The parent says what lies behind its children: a skinned box hands out its picture.
  HWND parent = GetParent(Window());
  // A TSkinFullPaint parent answers with a brush of its own picture, aligned for this button, so
  // the button shows the box behind it; that brush stays the parent's and is not freed here.
  auto brush = parent != nullptr ? reinterpret_cast<HBRUSH>(SendMessageW(
                                       parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(Window())))
                                 : nullptr;
  if (brush != nullptr) {
    FillRect(dc, &rect, brush);
    return;
  }
  UniqueBrush own(CreateSolidBrush(ColorToRgb(Control().Color())));
  FillRect(dc, &rect, own.Get());
}

void TSkinButtonBase::DrawCaption(HDC dc, RECT rect, UINT format) const {
  int length = GetWindowTextLengthW(Window());
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(std::max(GetWindowTextW(Window(), text.data(), length + 1), 0)));
  auto font = reinterpret_cast<HFONT>(SendMessageW(Window(), WM_GETFONT, 0, 0));
  ScopedSelectObject selected(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  const TSkinColourTable& colours = Skin().Skin().colours;
  SetTextColor(dc, ResolveColour(colours[Enabled() ? kButtonText : kButtonShadow]));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE);
  // The focus rectangle surrounds only real text, and is left out when the skin options carry
  // xoNoFocusRect.
  if (Focused() && !Has(Skin().Options(), xoNoFocusRect) && !text.empty()) {
    RECT measured = rect;
    // DT_CALCRECT only measures; DT_VCENTER is dropped for the measuring and the vertical centring
    // is done by hand.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              (format & ~DT_VCENTER) | DT_SINGLELINE | DT_CALCRECT);
    int height = measured.bottom - measured.top;
    int width = measured.right - measured.left;
    RECT focus{rect.left, rect.top + (rect.bottom - rect.top - height) / 2, rect.left + width, 0};
    if (format & DT_CENTER) {
      focus.left = rect.left + (rect.right - rect.left - width) / 2;
      focus.right = focus.left + width;
    }
    focus.bottom = focus.top + height;
    // In a 100 by 30 rectangle, centred text of 40 by 14 gives 30,8 to 70,22, inflated to 28,7 to
    // 72,23, then clipped to the rectangle.
    InflateRect(&focus, 2, 1);
    IntersectRect(&focus, &focus, &rect);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &focus);
  }
}

void TSkinButton::Draw(HDC dc, const RECT& rect) {
  FillBackground(dc, rect);
  const TDataSkinButton* buttons = Skin().Skin().buttons.get();
  if (buttons != nullptr && !buttons->bitmap.IsEmpty()) {
    // Disabled (3) beats pressed (2), then hot (4), then focused (5); otherwise normal (1).
    int frame = !Enabled() ? 3 : Pressed() ? 2 : Hot() ? 4 : Focused() ? 5 : 1;
    DrawNineSlice(dc, rect, buttons->bitmap, {kPushButtonFrames, frame, false}, buttons->margins,
                  buttons->tile == 1, buttons->trans == 1);
  }
  RECT text = rect;
  // Pressed captions move one pixel down and right.
  if (Pressed()) {
    OffsetRect(&text, 1, 1);
  }
  DrawCaption(dc, text, DT_CENTER | DT_VCENTER);
}

void TSkinCheckGlyph::Draw(HDC dc, const RECT& rect) {
  FillBackground(dc, rect);
  const TDataSkinButton* buttons = Skin().Skin().buttons.get();
  const TPixelImage* glyphs = nullptr;
  int frames = 0;
  if (buttons != nullptr) {
    glyphs = radio_ ? &buttons->radioButton : &buttons->checkButton;
    frames = radio_ ? buttons->radioButtonFrame : buttons->checkButtonFrame;
  }
  // Without a glyph picture the text still starts as if a 13-pixel glyph stood there.
  int glyphWidth = 13;
  if (glyphs != nullptr && !glyphs->IsEmpty() && frames > 0) {
    glyphWidth = glyphs->Width() / frames;
    LRESULT check = SendMessageW(Window(), BM_GETCHECK, 0, 0);
    // Frames come in groups of four: unchecked 0, checked 1, indeterminate 2 (check boxes only),
    // each holding normal 1, hot 2, pressed 3 and disabled 4. A checked, hot box takes 1*4+2 = 6,
    // and the index is capped at the frame count.
    int group = check == BST_CHECKED ? 1 : (check == BST_INDETERMINATE && !radio_ ? 2 : 0);
    int state = !Enabled() ? 4 : Pressed() ? 3 : Hot() ? 2 : 1;
    int index = std::min(group * 4 + state, frames);
    // Centred vertically: a control 17 pixels high and a glyph 13 high give top 2.
    int top = (rect.bottom - glyphs->Height()) / 2;
    RECT glyph{0, top, glyphWidth, top + glyphs->Height()};
    DrawFrameStretched(dc, glyph, *glyphs, frames, index, true);
  }
  RECT text = rect;
  text.left = glyphWidth + kGlyphGap;
  DrawCaption(dc, text, DT_LEFT | DT_VCENTER);
}

}  // namespace tessalo::skin
