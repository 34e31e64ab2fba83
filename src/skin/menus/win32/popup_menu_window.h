#pragma once
// TSkinPopupMenu: one popup menu window (class "#32768") drawn from the skin: the
// [MenuBackground] picture over the whole window, every item from [MenuItem]. The
// platform keeps tracking the menu; only its painting is the skin's. Where the platform
// draws a changed selection straight onto the window (Wine does), Repaint puts the
// skin's picture back.

#include <windows.h>

#include <functional>
#include <optional>

#include "skin/data/win32/skin_data.h"
#include "skin/menus/win32/menu_item_painter.h"
#include "skin/primitives/win32/image_dc.h"

namespace tessalo::skin {

class TSkinPopupMenu {
 public:
  // Subclasses menuWindow at once (it may still be being created). onDestroyed runs last
  // when the window is destroyed; it may delete this object.
  TSkinPopupMenu(HWND menuWindow, const TSkinData& skin,
                 std::function<void(TSkinPopupMenu*)> onDestroyed);
  // Gives the window its own procedure back when it still exists.
  ~TSkinPopupMenu();
  TSkinPopupMenu(const TSkinPopupMenu&) = delete;
  TSkinPopupMenu& operator=(const TSkinPopupMenu&) = delete;

  HWND Window() const { return window_; }
  const TSkinData& Skin() const { return skin_; }
  // Paints the whole menu again, at once.
  void Repaint();

  // The skin background of the skinned popup menu window that dc draws on, for items its
  // owner draws; no source when dc is not such a window's.
  static TMenuBackground BackgroundFor(HDC dc);

  // Messages are passed on untouched while this answers false (the manager is off).
  std::function<bool()> Enabled;
  // Asked once, when the window is first placed or painted (the platform tells the menu's
  // owner only after the window exists): false leaves the menu to the platform.
  std::function<bool()> Decide;

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool Skinned();
  void Unsubclass();
  // The background at the window's current size, built when the size changed.
  void UpdateBackground(HDC reference);
  // The window's picture (window coordinates), items drawn by their owner left out.
  void PaintPicture(HDC dc);
  // Sends WM_DRAWITEM to the owner for its items, on dc with client coordinates.
  void PaintOwnerDrawnItems(HDC dc);
  void PaintTo(HDC windowDc);
  POINT ClientOrigin() const;

  HWND window_;
  const TSkinData& skin_;
  std::function<void(TSkinPopupMenu*)> onDestroyed_;
  bool subclassed_ = false;
  std::optional<bool> skinned_;  // decided when first shown
  Size backgroundSize_;
  std::optional<TImageDc> background_;
};

}  // namespace tessalo::skin
