/*
 * Builds an owner-drawn copy of a window's system menu and answers the owner's menu messages for
 * it. The constructor copies each item's text, shortcut, command and state, and sets restore,
 * move, size, minimize and maximize to enabled or grayed from the window's traits. It then appends
 * one owner-drawn item per entry, whose item data is kEntryTag ORed with the entry's index.
 * Measure and Draw map that data back through EntryOf, so items of other owner-drawn menus get
 * false. Track shows the popup and returns the chosen command, and MenuChar matches typed keys
 * against the character after each '&'.
 */
#include "skin/frame/win32/system_menu.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>

#include "skin/menus/win32/menu_item_painter.h"
#include "skin/menus/win32/popup_menu_window.h"

namespace tessalo::skin {
namespace {

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
// Tags the items' data so that other owner-drawn menus are left alone.
constexpr ULONG_PTR kEntryTag = 0x53590000;

// Takes a system command already masked to its SC_ value and returns the glyph index handed to
// PaintMenuItem, or -1 for an item without a glyph.
int GlyphOf(UINT command) {
  switch (command) {
    case SC_RESTORE:
      return 0;
    case SC_MAXIMIZE:
      return 1;
    case SC_MINIMIZE:
      return 2;
    case SC_CLOSE:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

TSkinSystemMenu::TSkinSystemMenu(HWND window, const TSkinData& skin, const TWindowTraits& traits)
    : window_(window), skin_(skin) {
  HMENU system = GetSystemMenu(window, FALSE);
  menu_ = CreatePopupMenu();
  // If either menu is missing, entries_ stays empty, so Track returns 0 and EntryOf finds nothing
  // for Measure or Draw.
  if (system == nullptr || menu_ == nullptr) {
    return;
  }
  bool normal = !traits.maximized && !traits.minimized;
  int count = GetMenuItemCount(system);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    MENUITEMINFOW info{sizeof info};
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    // cch is one less than the zeroed buffer, so the text copied into it always keeps a
    // terminator.
    info.cch = 127;
    if (!GetMenuItemInfoW(system, static_cast<UINT>(i), TRUE, &info)) {
      continue;
    }
    TEntry entry;
    entry.separator = (info.fType & MFT_SEPARATOR) != 0;
    entry.command = info.wID;
    std::wstring caption = text;
    // A tab splits the caption from the shortcut: "&Close\tAlt+F4" gives the text "&Close" and the
    // shortcut "Alt+F4". Without a tab, substr(0, npos) keeps the whole caption.
    size_t tab = caption.find(L'\t');
    entry.text = caption.substr(0, tab);
    if (tab != std::wstring::npos) {
      entry.shortcut = caption.substr(tab + 1);
    }
    entry.enabled = (info.fState & MFS_DISABLED) == 0;
    // The low four bits are masked off so each command compares by its SC_ value. These five
    // commands take their state from the traits rather than from the platform menu: for a
    // maximized window, Restore is enabled and Move, Size and Maximize are grayed.
    switch (info.wID & 0xFFF0) {
      case SC_RESTORE:
        entry.enabled = !normal;
        break;
      case SC_MOVE:
        entry.enabled = !traits.maximized;
        break;
      case SC_SIZE:
        entry.enabled = normal && traits.kind == TFrameKind::Sizable;
        break;
      case SC_MINIMIZE:
        entry.enabled = !traits.minimized && traits.minimizeBox;
        break;
      case SC_MAXIMIZE:
        entry.enabled = !traits.maximized && traits.maximizeBox;
        break;
      default:
        break;
    }
    entry.glyph = GlyphOf(info.wID & 0xFFF0);
    entries_.push_back(entry);
  }
  // Separators get ID 0. The item data is the entry's index inside the tag, so index 3 becomes
  // kEntryTag | 3, which EntryOf splits apart again.
  for (size_t i = 0; i < entries_.size(); ++i) {
    UINT flags = MF_OWNERDRAW | (entries_[i].enabled ? MF_ENABLED : MF_GRAYED);
    AppendMenuW(menu_, flags, entries_[i].separator ? 0 : entries_[i].command,
                reinterpret_cast<LPCWSTR>(kEntryTag | i));
  }
}

TSkinSystemMenu::~TSkinSystemMenu() {
  if (menu_ != nullptr) {
    DestroyMenu(menu_);
  }
}

UINT TSkinSystemMenu::Track(POINT point) {
  if (menu_ == nullptr || entries_.empty()) {
    return 0;
  }
  // TPM_RETURNCMD makes the call return the chosen command instead of posting it, and TPM_NONOTIFY
  // keeps menu notifications away from the window.
  SetForegroundWindow(window_);
  return static_cast<UINT>(TrackPopupMenu(
      menu_, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x,
      point.y, 0, window_, nullptr));
}

const TSkinSystemMenu::TEntry* TSkinSystemMenu::EntryOf(ULONG_PTR data) const {
  // The bits above the low 16 must equal the tag, and the low 16 bits must be an index inside
  // entries_.
  if ((data & ~ULONG_PTR{0xFFFF}) != kEntryTag) {
    return nullptr;
  }
  size_t index = data & 0xFFFF;
  return index < entries_.size() ? &entries_[index] : nullptr;
}

// Returns MNC_EXECUTE with the index of the first enabled entry whose character after '&' matches
// the typed one in either case, so typing 'c' picks "&Close". Otherwise it returns MNC_IGNORE.
LRESULT TSkinSystemMenu::MenuChar(wchar_t typed) const {
  wchar_t wanted = static_cast<wchar_t>(towupper(typed));
  for (size_t i = 0; i < entries_.size(); ++i) {
    const std::wstring& text = entries_[i].text;
    size_t amp = text.find(L'&');
    if (entries_[i].enabled && amp != std::wstring::npos && amp + 1 < text.size() &&
        towupper(text[amp + 1]) == wanted) {
      return MAKELRESULT(i, MNC_EXECUTE);
    }
  }
  return MAKELRESULT(0, MNC_IGNORE);
}

bool TSkinSystemMenu::Measure(MEASUREITEMSTRUCT& item) const {
  const TEntry* entry = EntryOf(item.itemData);
  if (entry == nullptr) {
    return false;
  }
  if (entry->separator) {
    item.itemWidth = 10;
    item.itemHeight = kSeparatorHeight;
    return true;
  }
  HDC dc = GetDC(window_);
  UniqueFont font = CreateMenuFont(false);
  SIZE text{};
  SIZE shortcut{};
  {
    ScopedSelectObject selected(dc, font.Get());
    GetTextExtentPoint32W(dc, entry->text.c_str(), static_cast<int>(entry->text.size()), &text);
    GetTextExtentPoint32W(dc, entry->shortcut.c_str(), static_cast<int>(entry->shortcut.size()),
                          &shortcut);
  }
  ReleaseDC(window_, dc);
  const TDataSkinObject* element = skin_.Skin().menuItem.get();
  int margin = element != nullptr ? element->margins.left : 0;
  // The width is the text plus the skin's left item margin plus 12 and 23, with the shortcut width
  // plus 24 added only when there is a shortcut. Example: text 60 wide, margin 4 and no shortcut
  // give 99.
  item.itemWidth =
      static_cast<UINT>(text.cx + margin + 12 + 23 + (shortcut.cx ? shortcut.cx + 24 : 0));
  // The height is at least kItemHeight: text 14 high gives 20, and text 16 high gives 22.
  item.itemHeight = static_cast<UINT>(std::max<LONG>(kItemHeight, text.cy + 6));
  return true;
}

bool TSkinSystemMenu::Draw(const DRAWITEMSTRUCT& item) const {
  const TEntry* entry = EntryOf(item.itemData);
  if (entry == nullptr) {
    return false;
  }
  TMenuItemLook look;
  look.text = entry->text;
  look.shortcut = entry->shortcut;
  look.separator = entry->separator;
  look.enabled = entry->enabled;
  look.selected = (item.itemState & ODS_SELECTED) != 0;
  look.glyph = entry->glyph;
  // The popup's background for this DC is passed along, so the item is painted over the same
  // background as the rest of the skinned popup.
  PaintMenuItem(item.hDC, skin_, look, item.rcItem, TSkinPopupMenu::BackgroundFor(item.hDC));
  return true;
}

}  // namespace tessalo::skin
