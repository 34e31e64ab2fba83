/*
 * Finishes skinning a standard dialog once its frame is in place. FitTitle widens the window until
 * its title fits between the skin's title margins, capped at the monitor's work area, and moves
 * every child right by half the added width. SkinPushButtons then wraps each push button not yet
 * skinned in a TDialogButtonSkin, but only when the skin covers buttons.
 */
#include "skin/manager/win32/message_dialog.h"

#include <string>

#include "framework/handles.h"
#include "skin/frame/win32/skin_messages.h"
#include "skin/manager/dialog_width.h"
#include "skin/manager/win32/dialog_button.h"

namespace tessalo::skin {
namespace {

// Measures the title on the screen DC in the given caption font, or in the stock GUI font when
// none is given.
int TitleWidth(HWND window, HFONT font) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  ScopedGetDc screen(nullptr);
  ScopedSelectObject selected(screen.Get(),
                              font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Falls back to the primary screen width when the monitor's information cannot be read.
int WorkAreaWidth(HWND window) {
  MONITORINFO info{sizeof info};
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
    return GetSystemMetrics(SM_CXSCREEN);
  }
  return info.rcWork.right - info.rcWork.left;
}

void FitTitle(TSkinForm& form) {
  HWND window = form.Window();
  // Maximized and minimized dialogs keep their size.
  if (IsZoomed(window) || IsIconic(window)) {
    return;
  }
  RECT r{};
  GetWindowRect(window, &r);
  int fitted = r.right - r.left;
  TDialogWidening widening =
      WidenForTitle(form.Skin().Skin().title.get(), fitted,
                    TitleWidth(window, form.Skin().CaptionFont()), WorkAreaWidth(window));
  // WidenForTitle returns the fitted width unchanged when the title already fits. Otherwise, a
  // fitted width of 300 and a new width of 340 give a childShift of 20, which keeps the children
  // centred.
  if (widening.width == fitted) {
    return;
  }
  SetWindowPos(window, nullptr, 0, 0, widening.width, r.bottom - r.top,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT c{};
    GetWindowRect(child, &c);
    // Child rectangles come in screen coordinates and are mapped to the dialog's client
    // coordinates, the ones SetWindowPos expects for a child.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&c), 2);
    SetWindowPos(child, nullptr, c.left + widening.childShift, c.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void SkinPushButtons(TSkinForm& form) {
  if (!Has(form.Skin().SkinControls(), xcButton)) {
    return;
  }
  for (HWND child = GetWindow(form.Window(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // The new object is not kept here: its constructor registers it with the form.
    if (TDialogButtonSkin::IsPushButton(child) && SendMessageW(child, kMsgIsSkinned, 0, 0) != 1) {
      new TDialogButtonSkin(child, form);
    }
  }
}

}  // namespace

void SkinMessageDialog(TSkinForm& form) {
  // Forms that are not in the Skinned state are left alone.
  if (form.State() != TSkinForm::TState::Skinned) {
    return;
  }
  FitTitle(form);
  SkinPushButtons(form);
}

}  // namespace tessalo::skin
