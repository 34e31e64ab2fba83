/*
 * Draws a skinned non-client frame with GDI from a TFramePicture. LayoutFrame measures the title
 * with the caption font and fills picture.buttons. PaintFrame draws the background, the border
 * nine-slices, the title and the caption buttons, using those button slots for hot and pressed
 * state. PaintFrameToWindow renders all of this off-screen and copies it to the window in one
 * blit. BuildFrameRegion shapes the window from borders marked transparent.
 */
#include "skin/frame/win32/frame_painter.h"

#include <algorithm>

#include "skin/primitives/slice_builders.h"
#include "skin/primitives/win32/skin_colours.h"
#include "skin/primitives/win32/skin_drawing.h"
#include "skin/primitives/win32/window_region.h"

namespace tessalo::skin {
namespace {

constexpr int kIconSize = 16;

struct TBorderPlace {
  const TDataSkinBorder* border;
  RECT rect;
  bool stacked;  // top and bottom hold their frames stacked
};

// Left and right run the full window height and top and bottom fit between them, so the corners
// belong to the side borders.
std::vector<TBorderPlace> BorderPlaces(const TSkinModel& model, const TFramePicture& p) {
  int w = p.window.width;
  int h = p.window.height;
  const TFrameSizes& s = p.sizes;
  return {{model.borderLeft.get(), {0, 0, s.left, h}, false},
          {model.borderRight.get(), {w - s.right, 0, w, h}, false},
          {model.borderBottom.get(), {s.left, h - s.bottom, w - s.right, h}, true},
          {model.borderTop.get(), {s.left, 0, w - s.right, s.top}, true}};
}

// Frame 2 of a multi-frame border is used while the window is inactive; a single-frame border uses
// frame 1 in both states.
TFrameSelector BorderFrame(const TDataSkinBorder& border, bool stacked, bool active) {
  int count = std::max(border.frame, 1);
  return {count, !active && count > 1 ? 2 : 1, stacked};
}

bool TileCentre(const TDataSkinBorder& border) {
  // The centre flag handed to the nine-slice routines is true for every tile value except 1.
  return border.tile != 1;
}

uint32_t TitleColour(const TSkinModel& model, bool active) {
  // A colour the skin's title gives wins; kColourNotGiven falls back to the colour table entry for
  // active or inactive title text.
  uint32_t given = model.title ? (active ? model.title->activeText : model.title->inActiveText)
                               : kColourNotGiven;
  if (given != kColourNotGiven) {
    return given;
  }
  return ResolveColour(model.colours[active ? kTitleTextActive : kTitleTextNoActive]);
}

// The screen DC with the caption font must measure as PaintFrame draws, or the title box and the
// drawn text would disagree.
Size MeasureTitle(const TSkinData& skin, const std::wstring& title) {
  ScopedGetDc screen(nullptr);
  ScopedSelectObject font(screen.Get(), skin.CaptionFont());
  SIZE size{};
  GetTextExtentPoint32W(screen.Get(), title.c_str(), static_cast<int>(title.size()), &size);
  return {size.cx, size.cy};
}

}  // namespace

void LayoutFrame(const TSkinData& skin, TFramePicture& picture) {
  const TSkinModel& model = skin.Skin();
  Size text = MeasureTitle(skin, picture.title);
  // The title box comes before the buttons because aligns 2, 3, 8 and 9 place buttons against it.
  Rect title = TitleBox(model.title.get(), picture.traits, picture.window.width, picture.sizes,
                        text.width, text.height);
  picture.buttons = LayoutCaptionButtons(model.sysButtons, picture.traits, picture.window.width,
                                         title, {kIconSize, kIconSize});
}

void PaintFrame(HDC dc, const TSkinData& skin, const TFramePicture& p) {
  const TSkinModel& model = skin.Skin();
  bool active = p.traits.active;
  RECT whole{0, 0, p.window.width, p.window.height};
  // The button-face fill shows wherever no border bitmap draws, such as sides without bitmaps.
  FillRect(dc, &whole, skin.ButtonFaceBrush());
  for (const TBorderPlace& place : BorderPlaces(model, p)) {
    if (place.border == nullptr || place.border->bitmap.IsEmpty()) {
      continue;
    }
    // A minimized window draws only its top border.
    if (p.traits.minimized && place.border != model.borderTop.get()) {
      continue;
    }
    DrawNineSlice(dc, place.rect, place.border->bitmap,
                  BorderFrame(*place.border, place.stacked, active), place.border->margins,
                  TileCentre(*place.border), false);
  }

  Size text = MeasureTitle(skin, p.title);
  Rect box =
      TitleBox(model.title.get(), p.traits, p.window.width, p.sizes, text.width, text.height);
  // Margins that leave no room give a zero-width box, and then no title is drawn.
  if (box.width > 0) {
    ScopedSelectObject font(dc, skin.CaptionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TitleColour(model, active));
    int backLeft = model.title ? model.title->txtBackLeft : 0;
    // The text starts txtBackLeft into the box and ends in an ellipsis at the box's right edge.
    RECT r{box.left + backLeft, 0, box.Right(), p.sizes.top};
    r.top = box.top;
    r.bottom = box.top + box.height;
    DrawTextW(dc, p.title.c_str(), static_cast<int>(p.title.size()), &r,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_VCENTER | DT_LEFT);
  }

  for (size_t i = 0; i < p.buttons.size(); ++i) {
    const TCaptionButtonSlot& slot = p.buttons[i];
    const TDataSkinSysButton& button = *slot.button;
    RECT r{slot.rect.left, slot.rect.top, slot.rect.Right(), slot.rect.Bottom()};
    // An icon button without its own bitmap shows the picture's 16 x 16 icon, or nothing when
    // there is none.
    if (IsIconAction(button.action) && button.bitmap.IsEmpty()) {
      if (p.icon != nullptr) {
        DrawIconEx(dc, r.left, r.top, p.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
      }
      continue;
    }
    // An index equal to pressedButton wins over hotButton; both count into p.buttons in the order
    // LayoutFrame produced.
    TButtonState state = static_cast<int>(i) == p.pressedButton ? TButtonState::Pressed
                         : static_cast<int>(i) == p.hotButton   ? TButtonState::Hot
                                                                : TButtonState::Normal;
    int frames = std::max(button.frame, 1);
    DrawFrameStretched(dc, r, button.bitmap, frames,
                       CaptionButtonFrame(state, slot.enabled, active, frames), true);
  }
}

void PaintFrameToWindow(HWND window, const TSkinData& skin, const TFramePicture& p) {
  if (p.window.width <= 0 || p.window.height <= 0) {
    return;
  }
  ScopedWindowDc target(window);
  // Painting into a memory bitmap and copying it once keeps the frame from appearing half drawn.
  // Excluding the client rectangle keeps the copy off the client area. A minimized window is all
  // frame, so nothing is excluded.
  UniqueMemoryDc memory(CreateCompatibleDC(target.Get()));
  UniqueBitmap bitmap(CreateCompatibleBitmap(target.Get(), p.window.width, p.window.height));
  if (!memory || !bitmap) {
    return;
  }
  {
    ScopedSelectObject select(memory.Get(), bitmap.Get());
    PaintFrame(memory.Get(), skin, p);
    if (!p.traits.minimized) {
      ExcludeClipRect(target.Get(), p.sizes.left, p.sizes.top, p.window.width - p.sizes.right,
                      p.window.height - p.sizes.bottom);
    }
    BitBlt(target.Get(), 0, 0, p.window.width, p.window.height, memory.Get(), 0, 0, SRCCOPY);
  }
}

// Returns a null region unless some border has trans 1. Otherwise the region starts as the client
// rectangle, and each side adds the pixels of its active-frame nine-slice that RegionFromBitmap
// keeps, keyed on kKeyColour within kFrameKeyTolerance. A side that is opaque, or whose bitmap
// yields no region, adds its whole rectangle.
UniqueRegion BuildFrameRegion(const TSkinData& skin, const TFramePicture& p) {
  const TSkinModel& model = skin.Skin();
  std::vector<TBorderPlace> places = BorderPlaces(model, p);
  bool anyTransparent = std::any_of(places.begin(), places.end(), [](const TBorderPlace& place) {
    return place.border != nullptr && place.border->trans == 1;
  });
  if (!anyTransparent) {
    return UniqueRegion();
  }
  const TFrameSizes& s = p.sizes;
  UniqueRegion region(
      CreateRectRgn(s.left, s.top, p.window.width - s.right, p.window.height - s.bottom));
  for (const TBorderPlace& place : places) {
    const RECT& r = place.rect;
    Size size{r.right - r.left, r.bottom - r.top};
    if (size.width <= 0 || size.height <= 0) {
      continue;
    }
    UniqueRegion part;
    bool opaque =
        place.border == nullptr || place.border->trans != 1 || place.border->bitmap.IsEmpty();
    if (!opaque) {
      TPixelImage picture = BuildNineSlice(size, place.border->bitmap, place.border->margins,
                                           BorderFrame(*place.border, place.stacked, true),
                                           TileCentre(*place.border));
      part = RegionFromBitmap(picture, r.left, r.top, kFrameKeyTolerance, kKeyColour);
    }
    if (!part) {
      part = UniqueRegion(CreateRectRgn(r.left, r.top, r.right, r.bottom));
    }
    CombineRgn(region.Get(), region.Get(), part.Get(), RGN_OR);
  }
  return region;
}

}  // namespace tessalo::skin
