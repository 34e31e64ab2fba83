#pragma once
// The skinned system menu: a popup built afresh from the window's system menu, its items
// drawn by the skin ([MenuItem] pictures, menu colours and the four window glyphs).

#include <windows.h>

#include <string>
#include <vector>

#include "skin/data/win32/skin_data.h"
#include "skin/frame/frame_layout.h"

namespace tessalo::skin {

class TSkinSystemMenu {
 public:
  TSkinSystemMenu(HWND window, const TSkinData& skin, const TWindowTraits& traits);
  ~TSkinSystemMenu();
  TSkinSystemMenu(const TSkinSystemMenu&) = delete;
  TSkinSystemMenu& operator=(const TSkinSystemMenu&) = delete;

  // Shows the menu at point (screen) and returns the chosen command (0: none).
  UINT Track(POINT point);
  // The owner's WM_MEASUREITEM and WM_DRAWITEM for this menu's items; false for others.
  bool Measure(MEASUREITEMSTRUCT& item) const;
  bool Draw(const DRAWITEMSTRUCT& item) const;
  // WM_MENUCHAR: owner-drawn items have no mnemonics of their own.
  LRESULT MenuChar(wchar_t typed) const;

 private:
  struct TEntry {
    std::wstring text;
    std::wstring shortcut;
    UINT command = 0;
    bool separator = false;
    bool enabled = true;
    int glyph = -1;
  };
  const TEntry* EntryOf(ULONG_PTR data) const;

  HWND window_;
  const TSkinData& skin_;
  HMENU menu_ = nullptr;
  std::vector<TEntry> entries_;
};

}  // namespace tessalo::skin
