#pragma once
// Paints one menu item from the skin: the popup's background behind it, its [MenuItem]
// picture, glyph or check mark, caption, shortcut and submenu arrow. Shared by the
// skinned popup menu windows and the owner-drawn items of the skinned system menu.

#include <windows.h>

#include <string>

#include "framework/handles.h"
#include "skin/data/win32/skin_data.h"

namespace tessalo::skin {

struct TMenuItemLook {
  std::wstring text;      // before the tab; "&" marks the mnemonic
  std::wstring shortcut;  // after the tab
  bool separator = false;
  bool selected = false;
  bool enabled = true;
  bool checked = false;
  bool isDefault = false;
  bool submenu = false;
  int glyph = -1;  // one of the skin's menu glyphs, -1 none
};

// Where the popup's skin background is: a DC holding the whole menu window's picture,
// and the position in it of the (0, 0) of the DC the item is drawn on.
struct TMenuBackground {
  HDC source = nullptr;
  POINT origin{0, 0};
};

// The look of the item at position of menu, as the platform keeps it.
TMenuItemLook ReadMenuItem(HMENU menu, UINT position);

// The platform's menu font, bold for a default item.
UniqueFont CreateMenuFont(bool bold);

void PaintMenuItem(HDC dc, const TSkinData& skin, const TMenuItemLook& item, const RECT& rect,
                   const TMenuBackground& background);

}  // namespace tessalo::skin
