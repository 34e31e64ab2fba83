/*
 * Paints the edit's sunken edge, then the skin's scroll bars, in the non-client area in place of
 * the platform's. ReadBars takes each bar's rectangle, arrow size, thumb span, part states and
 * scroll range. PaintBars compares these with drawn_, the state last painted, so frequent messages
 * redraw only when something moved, while WM_NCPAINT and most other messages redraw regardless.
 * DrawBar composes one bar in a memory bitmap: the track, both arrows, then the thumb and its
 * grip.
 */
#include "skin/controls/win32/scroll_bar_painter.h"

#include <algorithm>

#include "skin/primitives/win32/skin_drawing.h"

namespace tessalo::skin {
namespace {

// [Scrollbar]: four arrows of four pictures each (normal, pressed, unused, hot), then
// the horizontal and the vertical grip (normal, pressed, hot).
constexpr int kArrowFrames = 23;
// Pictures are counted from 1: each arrow takes four, so the right arrow starts at 5 and the down
// arrow at 13; the grips take three each.
constexpr int kLeftArrow = 1;
constexpr int kRightArrow = 5;
constexpr int kUpArrow = 9;
constexpr int kDownArrow = 13;
constexpr int kHorzGrip = 17;
constexpr int kVertGrip = 20;
// Tracks: normal, (unused), disabled, (unused).
constexpr int kTrackFrames = 4;
constexpr int kTrackDisabled = 3;
constexpr int kThumbFrames = 3;

bool Usable(const std::unique_ptr<TDataSkinObject>& element) {
  return element && !element->bitmap.IsEmpty();
}

int FramesOf(const TDataSkinObject& element, int fallback) {
  return element.frame > 0 ? element.frame : fallback;
}

// Empty rectangles are skipped, and the index is capped at the frame count, e.g. index 3 in a
// two-frame picture draws frame 2.
void DrawElement(HDC dc, const RECT& rect, const TDataSkinObject& element, int frames, int index) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) {
    return;
  }
  DrawNineSlice(dc, rect, element.bitmap, {frames, std::min(index, frames), false}, element.margins,
                element.tile == 1, element.trans == 1);
}

}  // namespace

// The range is compared field by field, since SCROLLINFO has no equality of its own.
bool TSkinScrollBars::TBarState::operator==(const TBarState& other) const {
  return EqualRect(&bar, &other.bar) && arrow == other.arrow && thumbTop == other.thumbTop &&
         thumbBottom == other.thumbBottom && states == other.states &&
         range.nMin == other.range.nMin && range.nMax == other.range.nMax &&
         range.nPage == other.range.nPage && range.nPos == other.range.nPos;
}

std::array<TSkinScrollBars::TBarState, 2> TSkinScrollBars::ReadBars() const {
  std::array<TBarState, 2> bars{};
  const LONG objects[2] = {OBJID_HSCROLL, OBJID_VSCROLL};
  for (int i = 0; i < 2; ++i) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // A bar that cannot be read is marked invisible, so PaintBars skips it.
    if (!GetScrollBarInfo(Window(), objects[i], &info)) {
      bars[i].states[0] = STATE_SYSTEM_INVISIBLE;
      continue;
    }
    bars[i].bar = info.rcScrollBar;
    bars[i].arrow = info.dxyLineButton;
    bars[i].thumbTop = info.xyThumbTop;
    bars[i].thumbBottom = info.xyThumbBottom;
    std::copy(std::begin(info.rgstate), std::end(info.rgstate), bars[i].states.begin());
    bars[i].range.cbSize = sizeof bars[i].range;
    bars[i].range.fMask = SIF_ALL;
    GetScrollInfo(Window(), i == 0 ? SB_HORZ : SB_VERT, &bars[i].range);
  }
  return bars;
}

bool TSkinScrollBars::BeforeMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != WM_NCPAINT) {
    return false;
  }
  PaintBorder();
  PaintBars(true);
  result = 0;
  return true;
}

void TSkinScrollBars::AfterMessage(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
      // The edge is drawn across the bars' places, so the bars follow it.
      PaintBorder();
      PaintBars(true);
      break;
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEACTIVATE:
    case WM_TIMER:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETDLGCODE:
    case WM_GETFONT:
    case WM_GETOBJECT:
      // Frequent messages after which the platform draws its bars only when they moved
      // (a selection dragged past the edge scrolls).
      PaintBars(false);
      break;
    default:
      // The platform redraws its bars at once from nearly everything else, moved or not:
      // setting the range, the position or the enabled state draws straight to the window.
      PaintBars(true);
      break;
  }
  // The edit's own handling is left out: its edge alone would cover the bars again.
}

void TSkinScrollBars::PaintBars(bool always) {
  const TSkinModel& model = Skin().Skin();
  if (WindowDestroyed() || !IsWindowVisible(Window()) || !Usable(model.scrollArrows)) {
    return;
  }
  std::array<TBarState, 2> bars = ReadBars();
  // drawn_ is updated before drawing, so the next call with nothing changed is skipped.
  if (!always && bars == drawn_) {
    return;
  }
  drawn_ = bars;
  RECT window;
  GetWindowRect(Window(), &window);
  HDC dc = GetWindowDC(Window());
  for (int i = 0; i < 2; ++i) {
    // The first state entry covers the whole bar; a hidden or off-screen bar is not drawn.
    if ((bars[i].states[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0) {
      // Bar rectangles are in screen coordinates; the window's corner turns them into window DC
      // coordinates in DrawBar.
      DrawBar(dc, bars[i], i == 1, {window.left, window.top});
    }
  }
  ReleaseDC(Window(), dc);
}

void TSkinScrollBars::DrawBar(HDC dc, const TBarState& bar, bool vertical,
                              POINT windowOrigin) const {
  int width = bar.bar.right - bar.bar.left;
  int height = bar.bar.bottom - bar.bar.top;
  if (width <= 0 || height <= 0) {
    return;
  }
  const TSkinModel& model = Skin().Skin();
  UniqueMemoryDc memory(CreateCompatibleDC(dc));
  UniqueBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
  if (!memory || !bitmap) {
    return;
  }
  ScopedSelectObject select(memory.Get(), bitmap.Get());
  RECT all{0, 0, width, height};
  FillRect(memory.Get(), &all, Skin().ButtonFaceBrush());
  int length = vertical ? height : width;
  // Arrows are capped at half the bar, e.g. a 30-long bar with 17-pixel arrows gets 15 each and
  // leaves no track.
  int arrow = std::clamp(bar.arrow, 0, length / 2);
  // The bar counts as disabled when it reports itself unavailable or the window is disabled. The
  // track then shows frame 3 and no thumb is drawn.
  bool disabled = (bar.states[0] & STATE_SYSTEM_UNAVAILABLE) != 0 || !IsWindowEnabled(Window());

  const auto& track = vertical ? model.vertScroll : model.horzScroll;
  if (Usable(track)) {
    RECT inside =
        vertical ? RECT{0, arrow, width, height - arrow} : RECT{arrow, 0, width - arrow, height};
    DrawElement(memory.Get(), inside, *track, FramesOf(*track, kTrackFrames),
                disabled ? kTrackDisabled : 1);
  }
  const TDataSkinObject& arrows = *model.scrollArrows;
  RECT first = vertical ? RECT{0, 0, width, arrow} : RECT{0, 0, arrow, height};
  RECT second =
      vertical ? RECT{0, height - arrow, width, height} : RECT{width - arrow, 0, width, height};
  DrawElement(memory.Get(), first, arrows, kArrowFrames, vertical ? kUpArrow : kLeftArrow);
  DrawElement(memory.Get(), second, arrows, kArrowFrames, vertical ? kDownArrow : kRightArrow);

  const auto& thumb = vertical ? model.vertScrollThumb : model.horzScrollThumb;
  if (!disabled && Usable(thumb) && bar.thumbBottom > bar.thumbTop) {
    // Thumb offsets from GetScrollBarInfo are relative to the bar, which matches the memory
    // bitmap's origin.
    RECT knob = vertical ? RECT{0, bar.thumbTop, width, bar.thumbBottom}
                         : RECT{bar.thumbTop, 0, bar.thumbBottom, height};
    DrawElement(memory.Get(), knob, *thumb, FramesOf(*thumb, kThumbFrames), 1);
    // The grip is one picture wide in the arrows strip. It is drawn only when the thumb is more
    // than two pixels longer than that, e.g. an 8-wide grip needs a thumb of 11.
    int grip = arrows.bitmap.Width() / kArrowFrames;
    if (bar.thumbBottom - bar.thumbTop > grip + 2) {
      DrawGlyphCentred(memory.Get(), knob, arrows.bitmap, kArrowFrames,
                       vertical ? kVertGrip : kHorzGrip, arrows.trans == 1);
    }
  }
  BitBlt(dc, bar.bar.left - windowOrigin.x, bar.bar.top - windowOrigin.y, width, height,
         memory.Get(), 0, 0, SRCCOPY);
}

}  // namespace tessalo::skin
