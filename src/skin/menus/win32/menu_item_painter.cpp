/*
 * Paints one menu item and reads the item's state from the platform. ReadMenuItem turns the
 * platform's item info into a TMenuItemLook. PaintMenuItem then draws in layers: the popup's
 * background (copied from the window's picture or filled with the menu colour), the [MenuItem]
 * picture chosen by MenuItemFrame, a glyph or check mark, the caption and shortcut, and a submenu
 * arrow. When the skin has no [MenuItem] picture, platform edges and the highlight colour are used
 * instead.
 */
#include "skin/menus/win32/menu_item_painter.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/menus/menu_rules.h"
#include "skin/primitives/slice_builders.h"
#include "skin/primitives/win32/skin_colours.h"
#include "skin/primitives/win32/skin_drawing.h"

namespace tessalo::skin {
namespace {

// Width of the column for the glyph or check mark, and the square size glyphs are drawn at.
constexpr int kGlyphColumn = 16;

// A platform mark (check or submenu arrow) in colour, only its own pixels: the platform
// draws marks black on white into a monochrome bitmap.
void DrawMark(HDC dc, const RECT& box, UINT mark, COLORREF colour) {
  int width = box.right - box.left;
  int height = box.bottom - box.top;
  if (width <= 0 || height <= 0) {
    return;
  }
  // DrawFrameControl draws into a monochrome bitmap. Its mark pixels are 0 and the rest are 1, so
  // two raster passes can recolour just the mark.
  UniqueMemoryDc mono(CreateCompatibleDC(dc));
  UniqueBitmap bitmap(CreateBitmap(width, height, 1, 1, nullptr));
  if (!mono || !bitmap) {
    return;
  }
  ScopedSelectObject select(mono.Get(), bitmap.Get());
  RECT local{0, 0, width, height};
  DrawFrameControl(mono.Get(), &local, DFC_MENU, mark);
  // When a monochrome source is copied onto a colour DC, 0 bits take the text colour and 1 bits
  // take the background colour. With black text and a white background, the SRCAND pass makes the
  // mark black and leaves other pixels unchanged.
  COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  // Black where the mark is, the picture kept elsewhere; then the colour into the black.
  BitBlt(dc, box.left, box.top, width, height, mono.Get(), 0, 0, SRCAND);
  // Now mark bits become the item colour and the rest become black, so the SRCPAINT (OR) pass adds
  // the colour only where the first pass left black.
  SetTextColor(dc, colour);
  SetBkColor(dc, RGB(0, 0, 0));
  BitBlt(dc, box.left, box.top, width, height, mono.Get(), 0, 0, SRCPAINT);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

void PaintBackground(HDC dc, const TSkinData& skin, const RECT& r,
                     const TMenuBackground& background) {
  // Copies the same rectangle from the window's picture, shifted by origin. For example, with
  // origin (3, 3) an item at (0, 0) takes the picture's pixels from (3, 3).
  if (background.source != nullptr) {
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, background.source,
           r.left + background.origin.x, r.top + background.origin.y, SRCCOPY);
    return;
  }
  // Without a picture, the skin's menu colour is resolved, since it may name a system colour.
  UniqueBrush brush(CreateSolidBrush(ResolveColour(skin.Skin().colours[kMenu])));
  FillRect(dc, &r, brush.Get());
}

}  // namespace

TMenuItemLook ReadMenuItem(HMENU menu, UINT position) {
  TMenuItemLook look;
  // cch of 255 leaves room for the terminating zero in the 256-character buffer. A longer caption
  // is cut.
  wchar_t text[256] = {};
  MENUITEMINFOW info{sizeof info};
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
  info.dwTypeData = text;
  info.cch = 255;
  if (!GetMenuItemInfoW(menu, position, TRUE, &info)) {
    // On failure the default look is returned: an enabled, plain item with no text.
    return look;
  }
  look.separator = (info.fType & MFT_SEPARATOR) != 0;
  look.selected = (info.fState & MFS_HILITE) != 0;
  look.enabled = (info.fState & (MFS_DISABLED | MFS_GRAYED)) == 0;
  look.checked = (info.fState & MFS_CHECKED) != 0;
  look.isDefault = (info.fState & MFS_DEFAULT) != 0;
  look.submenu = info.hSubMenu != nullptr;
  // Only string items have a caption. Bitmap and owner-drawn items keep empty text.
  if ((info.fType & (MFT_BITMAP | MFT_OWNERDRAW)) == 0) {
    std::wstring caption = text;
    // Splits at the first tab, so "Open\tCtrl+O" gives text "Open" and shortcut "Ctrl+O". With no
    // tab, substr with npos keeps the whole caption.
    size_t tab = caption.find(L'\t');
    look.text = caption.substr(0, tab);
    if (tab != std::wstring::npos) {
      look.shortcut = caption.substr(tab + 1);
    }
  }
  return look;
}

UniqueFont CreateMenuFont(bool bold) {
  NONCLIENTMETRICSW metrics{sizeof metrics};
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  if (bold) {
    metrics.lfMenuFont.lfWeight = FW_BOLD;
  }
  return UniqueFont(CreateFontIndirectW(&metrics.lfMenuFont));
}

void PaintMenuItem(HDC dc, const TSkinData& skin, const TMenuItemLook& item, const RECT& r,
                   const TMenuBackground& background) {
  // An empty or inverted rectangle draws nothing, not even the background.
  if (r.right <= r.left || r.bottom <= r.top) {
    return;
  }
  const TSkinModel& model = skin.Skin();
  // The background goes down first so that transparent parts of the [MenuItem] picture show the
  // popup's background.
  PaintBackground(dc, skin, r, background);
  const TDataSkinObject* element = model.menuItem.get();
  // A [MenuItem] element with an empty bitmap counts as no picture, and the fallbacks below are
  // used.
  bool hasElement = element != nullptr && !element->bitmap.IsEmpty();
  TMenuItemState state{item.separator, item.selected, item.enabled};
  int frame = MenuItemFrame(state);
  if (item.separator) {
    if (hasElement) {
      // Stretched across at the picture's own height, centred on the (often lower) item.
      int height = element->bitmap.Height();
      TPixelImage line = BuildHStretch3({r.right - r.left, height}, element->bitmap,
                                        {kMenuItemFrames, frame, false}, element->margins);
      // For example, an 8-pixel item with a 4-pixel picture puts the line at r.top + 2. A taller
      // picture gives a negative offset, and the clip keeps it inside the item.
      int top = r.top + (r.bottom - r.top - height) / 2;
      // SaveDC and RestoreDC keep the temporary clip from limiting later drawing on the same DC.
      int saved = SaveDC(dc);
      IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
      DrawTransparent(dc, {r.left, top, r.right, top + height}, line);
      RestoreDC(dc, saved);
    } else {
      RECT line{r.left + 2, r.top + 4, r.right - 2, r.top + 6};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
    return;
  }
  if (hasElement) {
    // The selected frame is scaled to the whole item with fixed borders. Tiling and transparency
    // are on only when the element's flags are exactly 1.
    DrawNineSlice(dc, r, element->bitmap, {kMenuItemFrames, frame, false}, element->margins,
                  element->tile == 1, element->trans == 1);
  } else if (frame == 4) {
    UniqueBrush brush(CreateSolidBrush(ResolveColour(model.colours[kHilight])));
    FillRect(dc, &r, brush.Get());
  }

  COLORREF textColour = ResolveColour(MenuItemTextColour(model.colours, state));
  // The glyph column starts inside the picture's left border, which is limited to 0..64 pixels.
  // For example, a 6-pixel border puts the column at r.left + 7.
  int margin = hasElement ? std::clamp(element->margins.left, 0, 64) : 0;
  RECT glyphBox{r.left + 1 + margin, r.top, r.left + 1 + margin + kGlyphColumn, r.bottom};
  // A skin glyph wins over the check mark. A disabled item's glyph is drawn half-blended.
  if (item.glyph >= 0 && skin.MenuGlyphs() != nullptr) {
    int top = r.top + (r.bottom - r.top - kGlyphColumn) / 2;
    ImageList_DrawEx(skin.MenuGlyphs(), item.glyph, dc, glyphBox.left, top, kGlyphColumn,
                     kGlyphColumn, CLR_NONE, CLR_NONE,
                     item.enabled ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_BLEND50);
  } else if (item.checked) {
    // The check is the platform's check size, capped by the item height, and centred in the
    // 16-pixel column.
    int size = std::min<int>(GetSystemMetrics(SM_CXMENUCHECK), r.bottom - r.top);
    int left = glyphBox.left + (kGlyphColumn - size) / 2;
    int top = r.top + (r.bottom - r.top - size) / 2;
    DrawMark(dc, {left, top, left + size, top + size}, DFCS_MENUCHECK, textColour);
  }

  // selectedFont is declared after font, so it is destroyed first and deselects the font before
  // the font is deleted.
  UniqueFont font = CreateMenuFont(item.isDefault);
  ScopedSelectObject selectedFont(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColour);
  RECT text{glyphBox.right + 3, r.top, r.right - 10, r.bottom};
  std::wstring caption = item.text.empty() ? L" " : item.text;
  // Without DT_NOPREFIX, DrawTextW underlines the character after "&" and hides the "&" itself.
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  // The shortcut is right-aligned in the same rectangle as the caption, ending 10 pixels before
  // the item's right edge.
  if (!item.shortcut.empty()) {
    DrawTextW(dc, item.shortcut.c_str(), static_cast<int>(item.shortcut.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  if (item.submenu) {
    // The submenu arrow uses the same capped size as the check mark and sits 2 pixels in from the
    // right edge.
    int size = std::min<int>(GetSystemMetrics(SM_CXMENUCHECK), r.bottom - r.top);
    int top = r.top + (r.bottom - r.top - size) / 2;
    DrawMark(dc, {r.right - size - 2, top, r.right - 2, top + size}, DFCS_MENUARROW, textColour);
  }
}

}  // namespace tessalo::skin
