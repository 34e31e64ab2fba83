#pragma once
// What the classic and detailed dialogs share: the caption rule, top-most placement,
// centring on the active monitor, the check that the dialog painted, closing after
// DialogTimeout seconds without input, and keeping the dialog in front of the
// program's other windows.

#include <windows.h>

#include <vector>

namespace tessalo {

enum class TBehaviourEvent { None, NeverPainted, TimedOut };

class TDialogBehaviour {
 public:
  TDialogBehaviour(int timeoutSeconds, bool stayOnTop);
  ~TDialogBehaviour();
  TDialogBehaviour(const TDialogBehaviour&) = delete;
  TDialogBehaviour& operator=(const TDialogBehaviour&) = delete;

  // From WM_INITDIALOG, after the dialog has its size.
  void Start(HWND dialog);
  // Drops the template's tool-window style for a normal caption, or keeps it, and sets
  // the height for the caption kind in use: template height - 18 + caption height.
  static void ApplyCaption(HWND dialog, bool keepToolWindow);
  static void CentreOnActiveMonitor(HWND dialog);
  static RECT ActiveWorkArea();

  // WM_PAINT seen.
  void NotePainted() { painted_ = true; }
  bool Painted() const { return painted_; }
  // Mouse, keyboard, non-client clicks and notifications restart the time-out.
  void NoteInput() { idleSeconds_ = 0; }

  // WM_TIMER: what the dialog must do now.
  TBehaviourEvent OnTimer(UINT_PTR timer);

 private:
  static LRESULT CALLBACK InputHook(int code, WPARAM wParam, LPARAM lParam);
  void KeepInFront();

  int timeoutSeconds_;
  bool stayOnTop_;
  HWND dialog_ = nullptr;
  bool painted_ = false;
  bool paintChecked_ = false;
  int idleSeconds_ = 0;
  std::vector<HWND> ownWindows_;
  HHOOK hook_ = nullptr;
};

}  // namespace tessalo
