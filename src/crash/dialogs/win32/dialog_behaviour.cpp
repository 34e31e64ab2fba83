/*
 * Carries out the behaviour the classic and detailed dialogs share. Start shows the dialog,
 * records this process's other top-level windows, sets the z-order and starts up to three timers.
 * OnTimer turns each tick into an event the dialog must act on, so the dialog has to forward
 * WM_TIMER here and call NotePainted from its WM_PAINT handling. When a time-out is set, a message
 * hook on this thread resets the idle count through a thread-local pointer, so each thread reports
 * input to at most one behaviour at a time. The static helpers size the caption and centre the
 * dialog on the foreground window's monitor.
 */
#include "crash/dialogs/win32/dialog_behaviour.h"

#include <algorithm>

namespace tessalo {
namespace {

// Timer ids set on the dialog and matched in OnTimer; any other timer the dialog sets must use
// different ids.
constexpr UINT_PTR kPaintTimer = 0xF101;
constexpr UINT_PTR kTimeoutTimer = 0xF102;
constexpr UINT_PTR kFrontTimer = 0xF103;

// The behaviour of the dialog that this thread shows; the input hook reports to it.
thread_local TDialogBehaviour* hookedBehaviour = nullptr;

// EnumWindows callback that keeps each top-level window owned by this process; returning TRUE lets
// the enumeration continue.
BOOL CALLBACK CollectOwnWindow(HWND window, LPARAM list) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  }
  return TRUE;
}

// Input means client mouse and key messages plus the non-client mouse range from WM_NCMOUSEMOVE to
// WM_NCMBUTTONDBLCLK.
bool IsInput(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

TDialogBehaviour::TDialogBehaviour(int timeoutSeconds, bool stayOnTop)
    : timeoutSeconds_(timeoutSeconds), stayOnTop_(stayOnTop) {}

// Unhooks first, then clears the thread-local pointer only if it still points here, so a later
// behaviour that took it over keeps receiving input.
TDialogBehaviour::~TDialogBehaviour() {
  if (hook_) {
    UnhookWindowsHookEx(hook_);
  }
  if (hookedBehaviour == this) {
    hookedBehaviour = nullptr;
  }
}

void TDialogBehaviour::Start(HWND dialog) {
  dialog_ = dialog;
  // Shown now rather than when the modal loop first finds its queue empty: the paint
  // check's first tick may come before that.
  ShowWindow(dialog, SW_SHOW);
  // The list is taken once, so windows the process opens later never make KeepInFront pull the
  // dialog forward.
  EnumWindows(&CollectOwnWindow, reinterpret_cast<LPARAM>(&ownWindows_));
  // The dialog itself is removed so KeepInFront compares only against the program's other windows.
  std::erase(ownWindows_, dialog);
  SetWindowPos(dialog, stayOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE);
  // A 1 ms one-shot check, handled at the first WM_TIMER the loop delivers.
  SetTimer(dialog, kPaintTimer, 1, nullptr);
  if (timeoutSeconds_ > 0) {
    SetTimer(dialog, kTimeoutTimer, 1000, nullptr);
    // Set before the hook is installed so the first hooked message already finds its target.
    hookedBehaviour = this;
    // A WH_GETMESSAGE hook on this thread sees only messages retrieved from this thread's queue.
    hook_ = SetWindowsHookExA(WH_GETMESSAGE, &InputHook, nullptr, GetCurrentThreadId());
  }
  if (!stayOnTop_) {
    // Only when not top-most: every 10 ms the dialog is brought forward if another window of this
    // process has taken the foreground.
    SetTimer(dialog, kFrontTimer, 10, nullptr);
  }
}

LRESULT CALLBACK TDialogBehaviour::InputHook(int code, WPARAM wParam, LPARAM lParam) {
  // Negative codes must go straight to the next hook without processing.
  if (code >= 0 && hookedBehaviour) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (IsInput(message->message)) {
      hookedBehaviour->NoteInput();
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TBehaviourEvent TDialogBehaviour::OnTimer(UINT_PTR timer) {
  switch (timer) {
    case kPaintTimer:
      KillTimer(dialog_, kPaintTimer);
      if (!painted_ && IsWindowVisible(dialog_) && !IsIconic(dialog_)) {
        // A paint that is merely pending still counts: the dialog can be seen.
        UpdateWindow(dialog_);
      }
      // UpdateWindow sends WM_PAINT directly when an update region exists, so the dialog's handler
      // can set painted_ before this check.
      return painted_ ? TBehaviourEvent::None : TBehaviourEvent::NeverPainted;
    case kTimeoutTimer:
      // Each tick adds a second. With a time-out of 30, the 30th tick without input returns
      // TimedOut, and NoteInput sets the count back to 0. Killing the timer means TimedOut is
      // reported only once.
      if (++idleSeconds_ >= timeoutSeconds_) {
        KillTimer(dialog_, kTimeoutTimer);
        return TBehaviourEvent::TimedOut;
      }
      return TBehaviourEvent::None;
    case kFrontTimer:
      KeepInFront();
      return TBehaviourEvent::None;
    default:
      return TBehaviourEvent::None;
  }
}

void TDialogBehaviour::KeepInFront() {
  HWND foreground = GetForegroundWindow();
  if (foreground && foreground != dialog_ &&
      std::find(ownWindows_.begin(), ownWindows_.end(), foreground) != ownWindows_.end()) {
    SetForegroundWindow(dialog_);
  }
}

void TDialogBehaviour::ApplyCaption(HWND dialog, bool keepToolWindow) {
  LONG_PTR exStyle = GetWindowLongPtrA(dialog, GWL_EXSTYLE);
  RECT bounds;
  GetWindowRect(dialog, &bounds);
  // A tool window has the small caption, so its height applies unless the style is dropped.
  int captionHeight = GetSystemMetrics(SM_CYSMCAPTION);
  if (!keepToolWindow) {
    SetWindowLongPtrA(dialog, GWL_EXSTYLE, exStyle & ~WS_EX_TOOLWINDOW);
    captionHeight = GetSystemMetrics(SM_CYCAPTION);
  }
  RECT client;
  GetClientRect(dialog, &client);
  RECT frame = client;
  // The frame is computed as if there were no caption, and the caption height is added afterwards.
  // The width is kept from the current bounds, and SWP_FRAMECHANGED makes the style change take
  // effect.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)) & ~WS_CAPTION,
                     FALSE, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  int height = (frame.bottom - frame.top) + captionHeight;
  SetWindowPos(dialog, nullptr, 0, 0, bounds.right - bounds.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

// Uses the foreground window's monitor, or the primary monitor when there is no foreground window.
// The system work area is used when monitor information cannot be read.
RECT TDialogBehaviour::ActiveWorkArea() {
  HWND active = GetForegroundWindow();
  HMONITOR monitor = active ? MonitorFromWindow(active, MONITOR_DEFAULTTONEAREST)
                            : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) {
    return info.rcWork;
  }
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

void TDialogBehaviour::CentreOnActiveMonitor(HWND dialog) {
  RECT area = ActiveWorkArea();
  RECT bounds;
  GetWindowRect(dialog, &bounds);
  int width = bounds.right - bounds.left;
  int height = bounds.bottom - bounds.top;
  // For example, with a work area from 0 to 1920 and a dialog 400 wide, the left edge is 0 + (1920
  // - 400) / 2 = 760. A dialog larger than the area gets a negative offset and overhangs both
  // sides equally.
  SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tessalo
