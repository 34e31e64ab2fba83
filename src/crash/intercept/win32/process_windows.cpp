/*
 * Small queries made during handling: a thread's top-level window and the machine's name.
 */
#include "crash/intercept/win32/process_windows.h"

namespace tessalo {

HWND MainWindowOfThread(DWORD threadId) {
  HWND found = nullptr;
  EnumThreadWindows(
      threadId,
      [](HWND window, LPARAM context) -> BOOL {
        if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
          *reinterpret_cast<HWND*>(context) = window;
          // Returning FALSE stops the enumeration at the first visible window with no owner, so
          // later windows are never looked at.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string ComputerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  // On failure the buffer is ignored and the result is empty.
  return GetComputerNameA(name, &size) ? name : "";
}

}  // namespace tessalo
