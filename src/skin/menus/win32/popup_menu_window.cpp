/*
 * Takes over the painting of one platform popup menu window through a window subclass, while the
 * platform still tracks the menu. The first placing or painting decides once whether the menu is
 * skinned. From then on the paint messages draw the whole picture in window coordinates into a
 * memory bitmap: a background built at the window's size, then every non-owner-drawn item through
 * PaintMenuItem. Owner-drawn items are then drawn by WM_DRAWITEM to the menu's owner in client
 * coordinates. A window property lets BackgroundFor find the object from a DC, and WM_NCDESTROY
 * removes the subclass and calls onDestroyed.
 */
#include "skin/menus/win32/popup_menu_window.h"

#include "skin/frame/win32/skin_messages.h"
#include "skin/primitives/slice_builders.h"
#include "skin/primitives/win32/skin_colours.h"

namespace tessalo::skin {
namespace {

constexpr UINT_PTR kSubclassId = 0x7E56;
constexpr wchar_t kObjectProperty[] = L"TessaloSkinPopupMenu";
// The platform's query for the menu a popup menu window shows.
constexpr UINT kGetMenuOfWindow = 0x01E1;

// A failed GetWindowRect leaves r zeroed, which gives size 0 x 0, and callers then skip painting.
Size WindowSizeOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

TSkinPopupMenu::TSkinPopupMenu(HWND menuWindow, const TSkinData& skin,
                               std::function<void(TSkinPopupMenu*)> onDestroyed)
    : window_(menuWindow), skin_(skin), onDestroyed_(std::move(onDestroyed)) {
  // The object is the subclass's reference data, so SubclassProc gets this back on every message.
  subclassed_ = SetWindowSubclass(window_, SubclassProc, kSubclassId,
                                  reinterpret_cast<DWORD_PTR>(this)) != FALSE;
  if (subclassed_) {
    // The property is set only with a working subclass. BackgroundFor therefore finds only objects
    // that are really attached.
    SetPropW(window_, kObjectProperty, this);
  }
}

TSkinPopupMenu::~TSkinPopupMenu() {
  if (subclassed_ && IsWindow(window_)) {
    Unsubclass();
    // Once the subclass is removed, the window is invalidated so the platform repaints its own
    // look over the skin's picture.
    InvalidateRect(window_, nullptr, TRUE);
  }
}

void TSkinPopupMenu::Unsubclass() {
  RemovePropW(window_, kObjectProperty);
  RemoveWindowSubclass(window_, SubclassProc, kSubclassId);
  subclassed_ = false;
}

TMenuBackground TSkinPopupMenu::BackgroundFor(HDC dc) {
  // The window is found from the DC. Owner-drawn items draw on the menu window's client DC.
  HWND window = WindowFromDC(dc);
  if (window == nullptr) {
    return {};
  }
  auto* menu = static_cast<TSkinPopupMenu*>(GetPropW(window, kObjectProperty));
  // A background built for a different window size would be misplaced, so nothing is returned
  // until UpdateBackground rebuilds it. An undecided or unskinned menu also returns nothing.
  if (menu == nullptr || menu->skinned_ != true || !menu->background_ ||
      !menu->background_->IsValid() || menu->backgroundSize_ != WindowSizeOf(window)) {
    return {};
  }
  // The item DC uses client coordinates and the picture uses window coordinates, so the origin is
  // the client area's offset in the window.
  return {menu->background_->Dc(), menu->ClientOrigin()};
}

POINT TSkinPopupMenu::ClientOrigin() const {
  RECT w{};
  GetWindowRect(window_, &w);
  // The client (0, 0) in screen coordinates, minus the window's top-left corner. For example, a
  // 3-pixel border gives (3, 3).
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  return {origin.x - w.left, origin.y - w.top};
}

void TSkinPopupMenu::UpdateBackground(HDC reference) {
  Size size = WindowSizeOf(window_);
  // Rebuilds only when the size changed or no picture exists. Without a picture, each call tries
  // again.
  if (background_ && size == backgroundSize_) {
    return;
  }
  // The size is recorded even when no picture is built, for example when the skin has no
  // [MenuBackground].
  background_.reset();
  backgroundSize_ = size;
  const TDataSkinObject* element = skin_.Skin().menuBackground.get();
  if (element == nullptr || element->bitmap.IsEmpty() || size.width <= 0 || size.height <= 0) {
    return;
  }
  // [MenuBackground] is used as a single frame, scaled to the whole window with fixed borders.
  TPixelImage picture =
      BuildNineSlice(size, element->bitmap, element->margins, {1, 1, false}, element->tile == 1);
  if (!picture.IsEmpty()) {
    background_.emplace(reference, picture);
  }
}

void TSkinPopupMenu::PaintPicture(HDC dc) {
  Size size = WindowSizeOf(window_);
  RECT whole{0, 0, size.width, size.height};
  TMenuBackground background;
  // With a picture, items copy their background from the same picture. Because dc is in window
  // coordinates, the origin stays (0, 0).
  if (background_ && background_->IsValid()) {
    BitBlt(dc, 0, 0, size.width, size.height, background_->Dc(), 0, 0, SRCCOPY);
    background.source = background_->Dc();
  } else {
    UniqueBrush face(CreateSolidBrush(ResolveColour(skin_.Skin().colours[kMenu])));
    FillRect(dc, &whole, face.Get());
    UniqueBrush edge(CreateSolidBrush(ResolveColour(skin_.Skin().colours[kButtonShadow])));
    FrameRect(dc, &whole, edge.Get());
  }
  // Without a menu handle the count is 0, and only the background is drawn.
  auto menu = reinterpret_cast<HMENU>(SendMessageW(window_, kGetMenuOfWindow, 0, 0));
  int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
  RECT w{};
  GetWindowRect(window_, &w);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{sizeof info};
    info.fMask = MIIM_FTYPE;
    RECT item{};
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) ||
        (info.fType & MFT_OWNERDRAW) ||
        !GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item)) {
      continue;
    }
    // Converts screen coordinates to the window coordinates of dc.
    OffsetRect(&item, -w.left, -w.top);
    PaintMenuItem(dc, skin_, ReadMenuItem(menu, static_cast<UINT>(i)), item, background);
  }
}

void TSkinPopupMenu::PaintOwnerDrawnItems(HDC dc) {
  auto menu = reinterpret_cast<HMENU>(SendMessageW(window_, kGetMenuOfWindow, 0, 0));
  HWND owner = GetWindow(window_, GW_OWNER);
  // Nothing is sent when there is no menu or no owner to receive WM_DRAWITEM.
  int count = menu != nullptr && owner != nullptr ? GetMenuItemCount(menu) : 0;
  POINT client{0, 0};
  ClientToScreen(window_, &client);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{sizeof info};
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
    RECT item{};
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) ||
        !(info.fType & MFT_OWNERDRAW) ||
        !GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item)) {
      continue;
    }
    // Owner-drawn items get client coordinates, unlike PaintPicture's window coordinates.
    OffsetRect(&item, -client.x, -client.y);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = info.wID;
    draw.itemAction = ODA_DRAWENTIRE;
    // Translates the item's menu state flags into the owner-draw state flags the owner reads.
    draw.itemState = ((info.fState & MFS_HILITE) ? ODS_SELECTED : 0) |
                     ((info.fState & MFS_CHECKED) ? ODS_CHECKED : 0) |
                     ((info.fState & MFS_GRAYED) ? ODS_GRAYED | ODS_DISABLED : 0) |
                     ((info.fState & MFS_DEFAULT) ? ODS_DEFAULT : 0);
    // For a menu item, hwndItem carries the menu handle.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc;
    draw.rcItem = item;
    draw.itemData = info.dwItemData;
    SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
  }
}

void TSkinPopupMenu::PaintTo(HDC windowDc) {
  // The background is brought up to the current size before the size check. A zero size therefore
  // still drops any old picture.
  UpdateBackground(windowDc);
  Size size = WindowSizeOf(window_);
  if (size.width <= 0 || size.height <= 0) {
    return;
  }
  // Off screen first: the menu never shows a half-painted picture.
  UniqueMemoryDc memory(CreateCompatibleDC(windowDc));
  UniqueBitmap bitmap(CreateCompatibleBitmap(windowDc, size.width, size.height));
  if (!memory || !bitmap) {
    return;
  }
  {
    // The bitmap stays selected only inside this block, so it is deselected before the memory DC
    // is destroyed.
    ScopedSelectObject select(memory.Get(), bitmap.Get());
    PaintPicture(memory.Get());
    BitBlt(windowDc, 0, 0, size.width, size.height, memory.Get(), 0, 0, SRCCOPY);
  }
  // Owner-drawn items are drawn last, on the client DC, so the owner's drawing lies on top of the
  // skin's picture.
  ScopedGetDc client(window_);
  PaintOwnerDrawnItems(client.Get());
}

void TSkinPopupMenu::Repaint() {
  // Repaints only a live subclass of a menu already decided as skinned and currently visible.
  if (!subclassed_ || skinned_ != true || !IsWindowVisible(window_)) {
    return;
  }
  try {
    // Drawing goes through the window DC because the picture covers the non-client border as well.
    ScopedWindowDc dc(window_);
    PaintTo(dc.Get());
  } catch (const std::exception&) {
    // The menu keeps what it showed; painting must not end the menu's message.
  }
}

LRESULT CALLBACK TSkinPopupMenu::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  // The object is the reference data passed to SetWindowSubclass in the constructor.
  auto* menu = reinterpret_cast<TSkinPopupMenu*>(data);
  if (message == WM_NCDESTROY) {
    // The subclass is removed first, so no later message reaches an object that onDestroyed may
    // delete.
    menu->Unsubclass();
    // The callback is copied because it may delete this object, which would destroy onDestroyed_
    // while it runs.
    std::function<void(TSkinPopupMenu*)> gone = menu->onDestroyed_;
    // The platform finishes its own teardown before the callback runs.
    LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (gone) {
      gone(menu);
    }
    return result;
  }
  return menu->Handle(message, wParam, lParam);
}

bool TSkinPopupMenu::Skinned() {
  // An unset optional means undecided. A missing Decide counts as yes, and the answer is kept for
  // the menu's lifetime.
  if (!skinned_) {
    skinned_ = !Decide || Decide();
  }
  return *skinned_;
}

LRESULT TSkinPopupMenu::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgIsSkinned) {
    // Answered even while disabled. It returns 1 only when the menu was decided as skinned.
    return skinned_ == true ? 1 : 0;
  }
  if (Enabled && !Enabled()) {
    // While disabled, the object does nothing with the message, and skinned_ stays undecided.
    return DefSubclassProc(window_, message, wParam, lParam);
  }
  if (message == WM_WINDOWPOSCHANGING) {
    Skinned();  // the first placing decides: the menu's kind is known by then
    return DefSubclassProc(window_, message, wParam, lParam);
  }
  // Only these paint messages are taken over. All others reach the platform untouched.
  bool painting = message == WM_ERASEBKGND || message == WM_NCPAINT || message == WM_PAINT ||
                  message == WM_PRINTCLIENT;
  if (!painting || !Skinned()) {
    return DefSubclassProc(window_, message, wParam, lParam);
  }
  switch (message) {
    case WM_ERASEBKGND:
      // Without the xoMenuBG option, the platform erases the background. Either way the message
      // reports it as erased.
      if (!Has(skin_.Options(), xoMenuBG)) {
        DefSubclassProc(window_, message, wParam, lParam);
      }
      return 1;
    case WM_NCPAINT:
      // The platform paints its border first, then the skin's picture covers the whole window.
      DefSubclassProc(window_, message, wParam, lParam);
      Repaint();
      return 0;
    case WM_PAINT: {
      // The whole picture is the skin's; the platform's own painting never runs.
      { ScopedPaint paint(window_); }
      // The update region is already validated, so the picture is drawn through the window DC by
      // Repaint.
      Repaint();
      return 0;
    }
    case WM_PRINTCLIENT: {
      auto dc = reinterpret_cast<HDC>(wParam);
      // The print DC uses client coordinates, and shifting its viewport by the client offset lets
      // the window-coordinate picture line up.
      POINT origin = ClientOrigin();
      POINT previous{};
      SetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
      try {
        UpdateBackground(dc);
        PaintPicture(dc);
      } catch (const std::exception&) {
        // Whatever was drawn stays; the print request itself goes on.
      }
      // The origin is restored before owner-drawn items, which expect client coordinates.
      SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
      PaintOwnerDrawnItems(dc);
      return 0;
    }
    default:
      return DefSubclassProc(window_, message, wParam, lParam);
  }
}

}  // namespace tessalo::skin
