/*
 * Paints controls wholly from skin pictures. TSkinFullPaint swallows erasing, answers WM_PAINT
 * through PaintNow, and answers its children's colour requests with a brush made from its own
 * finished picture. Each subclass supplies Draw, and in AfterMessage it repaints after the
 * messages that change its look. Draw fills first from the parent's colour or the face brush, then
 * lays skin frames over it. A frame is skipped when its picture is missing or empty. Frame numbers
 * start at 1, matching the frame orders listed below.
 */
#include "skin/controls/win32/area_painters.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/primitives/win32/skin_colours.h"
#include "skin/primitives/win32/skin_drawing.h"

namespace tessalo::skin {
namespace {

// Tabs: other tab, focused tab, hot, pressed, disabled.
constexpr int kTabFrames = 5;
// Status bar edges: no bevel, raised, lowered.
constexpr int kStatusFrames = 3;
// The lowered edge, third of the status frames.
constexpr int kStatusLowered = 3;
// Progress: the empty bar, then the filled part.
constexpr int kProgressFrames = 2;

void DrawElement(HDC dc, const RECT& rect, const TDataSkinObject& element, int frames, int index) {
  DrawNineSlice(dc, rect, element.bitmap, {frames, index, false}, element.margins,
                element.tile == 1, element.trans == 1);
}

// An element that states no positive frame count gets the painter's own count.
int FramesOf(const TDataSkinObject& element, int fallback) {
  return element.frame > 0 ? element.frame : fallback;
}

}  // namespace

HBRUSH TSkinFullPaint::BackgroundBrushFor(HDC dc, HWND child) {
  RECT rect;
  GetClientRect(Window(), &rect);
  // An empty client area gives no brush, and the message is then not answered here.
  if (rect.right <= 0 || rect.bottom <= 0) {
    return nullptr;
  }
  UniqueMemoryDc memory(CreateCompatibleDC(dc));
  UniqueBitmap picture(CreateCompatibleBitmap(dc, rect.right, rect.bottom));
  if (!memory || !picture) {
    return nullptr;
  }
  {
    // The bitmap is deselected when this scope ends, before the pattern brush is made from it.
    ScopedSelectObject select(memory.Get(), picture.Get());
    Draw(memory.Get(), rect);
  }
  // Stored in background_ because the brush is handed to the child and must outlive this call;
  // each request replaces the previous brush.
  background_ = UniqueBrush(CreatePatternBrush(picture.Get()));
  POINT origin{0, 0};
  // The brush origin becomes minus the child's position in this control. A child at (10, 20)
  // therefore paints its pixel (0, 0) with the picture's pixel (10, 20), showing exactly what lies
  // behind it.
  MapWindowPoints(child, Window(), &origin, 1);
  SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  return background_.Get();
}

bool TSkinFullPaint::BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Called first so the child's own setup of dc, such as its text colour, is kept; only the
      // returned brush is replaced.
      Previous(message, wParam, lParam);  // the child's own text colour
      auto dc = reinterpret_cast<HDC>(wParam);
      HBRUSH brush = BackgroundBrushFor(dc, reinterpret_cast<HWND>(lParam));
      if (brush == nullptr) {
        return false;
      }
      SetBkMode(dc, TRANSPARENT);
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    case WM_ERASEBKGND:
      // Erasing is reported done, so the background is not filled before the full repaint that
      // WM_PAINT makes.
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
    default:
      return false;
  }
}

void TSkinFullPaint::FillParentColour(HDC dc, const RECT& rect) const {
  TWinControl* parent = Control().Parent();
  UniqueBrush brush(CreateSolidBrush(ColorToRgb(parent != nullptr ? parent->Color() : clBtnFace)));
  FillRect(dc, &rect, brush.Get());
}

void TSkinFullPaint::DrawCaptionText(HDC dc, const std::wstring& text, RECT rect, UINT format,
                                     bool enabled) const {
  auto font = reinterpret_cast<HFONT>(SendMessageW(Window(), WM_GETFONT, 0, 0));
  ScopedSelectObject selected(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  const TSkinColourTable& colours = Skin().Skin().colours;
  SetTextColor(dc, ResolveColour(colours[enabled ? kButtonText : kButtonShadow]));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            format | DT_SINGLELINE | DT_NOPREFIX);
}

void TSkinTab::AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Selection changes by code, mouse or keyboard invalidate the whole control, so the selected tab
  // is drawn again.
  if (message == TCM_SETCURSEL || message == WM_LBUTTONDOWN || message == WM_KEYDOWN) {
    InvalidateRect(Window(), nullptr, FALSE);
  }
  TSkinFullPaint::AfterMessage(message, wParam, lParam);
}

void TSkinTab::Draw(HDC dc, const RECT& rect) {
  FillParentColour(dc, rect);
  const TSkinModel& model = Skin().Skin();
  RECT pane = rect;
  // TCM_ADJUSTRECT with FALSE shrinks the window rectangle to the display area; the pane frame
  // starts 2 pixels above that area.
  SendMessageW(Window(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pane));
  RECT paneFrame{rect.left, pane.top - 2, rect.right, rect.bottom};
  if (model.tabPane && !model.tabPane->bitmap.IsEmpty()) {
    DrawElement(dc, paneFrame, *model.tabPane, 1, 1);
  }
  int count = static_cast<int>(SendMessageW(Window(), TCM_GETITEMCOUNT, 0, 0));
  int selected = static_cast<int>(SendMessageW(Window(), TCM_GETCURSEL, 0, 0));
  bool enabled = IsWindowEnabled(Window()) != FALSE;
  for (int i = 0; i < count; ++i) {
    RECT item{};
    if (!SendMessageW(Window(), TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) {
      continue;
    }
    // Frame 5 for every tab while the control is disabled, otherwise 2 for the selected tab and 1
    // for the rest.
    int frame = !enabled ? 5 : i == selected ? 2 : 1;
    if (i == selected) {
      // The selected tab grows 2 pixels to each side, 2 upward and 1 downward, so it overlaps its
      // neighbours and the pane's top edge.
      InflateRect(&item, 2, 0);
      item.top -= 2;
      item.bottom += 1;
    }
    if (model.tabs && !model.tabs->bitmap.IsEmpty()) {
      DrawElement(dc, item, *model.tabs, FramesOf(*model.tabs, kTabFrames), frame);
    }
    wchar_t text[256] = {};
    TCITEMW info{};
    info.mask = TCIF_TEXT;
    info.pszText = text;
    info.cchTextMax = 255;
    SendMessageW(Window(), TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&info));
    DrawCaptionText(dc, text, item, DT_CENTER | DT_VCENTER, enabled);
  }
}

void TSkinGroupBox::AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The platform's group box paints its caption at once on these.
  if (message == WM_SETTEXT || message == WM_ENABLE || message == WM_UPDATEUISTATE) {
    PaintNow();
  }
  TSkinFullPaint::AfterMessage(message, wParam, lParam);
}

void TSkinGroupBox::Draw(HDC dc, const RECT& rect) {
  FillParentColour(dc, rect);
  const TSkinModel& model = Skin().Skin();
  bool enabled = IsWindowEnabled(Window()) != FALSE;
  int length = GetWindowTextLengthW(Window());
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The buffer has room for the terminator; the text is then cut to the count GetWindowTextW
  // returns, so a failure leaves it empty.
  text.resize(static_cast<size_t>(std::max(GetWindowTextW(Window(), text.data(), length + 1), 0)));
  auto font = reinterpret_cast<HFONT>(SendMessageW(Window(), WM_GETFONT, 0, 0));
  SIZE extent{0, 0};
  {
    ScopedSelectObject selected(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  }
  // The edge starts half a caption height down, so its top line runs through the caption's middle:
  // with 14-pixel text it starts 7 pixels below the top.
  RECT edge{rect.left, rect.top + extent.cy / 2, rect.right, rect.bottom};
  if (model.groupBoxEdge && !model.groupBoxEdge->bitmap.IsEmpty()) {
    int frames = FramesOf(*model.groupBoxEdge, 2);
    // Frame 1 when enabled, otherwise frame 2, or frame 1 again when the picture has only one
    // frame.
    DrawElement(dc, edge, *model.groupBoxEdge, frames, enabled ? 1 : std::min(2, frames));
  } else {
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  }
  if (text.empty()) {
    return;
  }
  constexpr int kCaptionLeft = 8;
  RECT caption{rect.left + kCaptionLeft, rect.top, rect.left + kCaptionLeft + extent.cx,
               rect.top + extent.cy};
  if (model.groupBox && !model.groupBox->bitmap.IsEmpty()) {
    // The label reaches past the text by the skin's left and right shifts and one pixel lower,
    // covering the edge line behind the caption.
    RECT label{caption.left - model.groupBox->backgroundLeftShift, caption.top,
               caption.right + model.groupBox->backgroundRightShift, caption.bottom + 1};
    DrawElement(dc, label, *model.groupBox, 1, 1);
  } else {
    FillParentColour(dc, caption);
  }
  DrawCaptionText(dc, text, caption, DT_LEFT | DT_TOP, enabled);
}

void TSkinStatusBar::AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == SB_SETTEXTA || message == SB_SETTEXTW || message == SB_SIMPLE ||
      message == WM_SIZE) {
    InvalidateRect(Window(), nullptr, FALSE);
  }
  TSkinFullPaint::AfterMessage(message, wParam, lParam);
}

void TSkinStatusBar::Draw(HDC dc, const RECT& rect) {
  FillRect(dc, &rect, Skin().ButtonFaceBrush());
  const TSkinModel& model = Skin().Skin();
  int grip = GetSystemMetrics(SM_CXVSCROLL);
  // The panel leaves 2 pixels at the top and one vertical scroll bar's width at the right, where
  // the size grip is drawn last.
  RECT panel{rect.left, rect.top + 2, rect.right - grip, rect.bottom};
  if (model.statusBarEdges && !model.statusBarEdges->bitmap.IsEmpty()) {
    DrawElement(dc, panel, *model.statusBarEdges, FramesOf(*model.statusBarEdges, kStatusFrames),
                kStatusLowered);
  }
  // The low word holds the length of part 0's text; the high word holds other information.
  int length = LOWORD(SendMessageW(Window(), SB_GETTEXTLENGTHW, 0, 0));
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(Window(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  RECT textRect = panel;
  textRect.left += 4;
  DrawCaptionText(dc, text, textRect, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS, true);
  RECT gripRect{rect.right - grip, rect.bottom - grip, rect.right, rect.bottom};
  DrawFrameControl(dc, &gripRect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TSkinProgress::AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PBM_SETPOS || message == PBM_DELTAPOS || message == PBM_STEPIT ||
      message == PBM_SETRANGE || message == PBM_SETRANGE32) {
    PaintNow();
  }
  TSkinFullPaint::AfterMessage(message, wParam, lParam);
}

void TSkinProgress::Draw(HDC dc, const RECT& rect) {
  FillParentColour(dc, rect);
  const TSkinModel& model = Skin().Skin();
  if (!model.progress || model.progress->bitmap.IsEmpty()) {
    return;
  }
  int frames = FramesOf(*model.progress, kProgressFrames);
  DrawElement(dc, rect, *model.progress, frames, 1);
  // PBM_GETRANGE with TRUE returns the low limit, with FALSE the high limit.
  int64_t low = SendMessageW(Window(), PBM_GETRANGE, TRUE, 0);
  int64_t high = SendMessageW(Window(), PBM_GETRANGE, FALSE, 0);
  int64_t position = SendMessageW(Window(), PBM_GETPOS, 0, 0);
  // An empty or inverted range would divide by zero below; a position at or under the low limit
  // fills nothing.
  if (high <= low || position <= low) {
    return;
  }
  // Proportional width with the position capped at high: a range of 0 to 100, a position of 25 and
  // a 200-pixel bar fill 50 pixels.
  int64_t filled = (std::min(position, high) - low) * (rect.right - rect.left) / (high - low);
  RECT done{rect.left, rect.top, rect.left + static_cast<int>(filled), rect.bottom};
  // The filled part uses frame 2, or frame 1 when the picture has a single frame.
  DrawElement(dc, done, *model.progress, frames, std::min(2, frames));
}

}  // namespace tessalo::skin
