#include "running_tessalo.h"

#include <stdexcept>
#include <string>

namespace tessalo::testing {

namespace {

constexpr char kCaption[] = "Tessalo  -  www.tessalo.com";

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  reinterpret_cast<std::vector<ChildWindow>*>(context)->push_back(
      {window, className, WindowText(window)});
  return TRUE;
}

}  // namespace

// WM_GETTEXT, as accessibility tools ask: controls keep their own text.
std::string WindowText(HWND window) {
  char text[2048] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  return text;
}

void Wait(int milliseconds) {
  Sleep(static_cast<DWORD>(milliseconds));
}

RunningTessalo::RunningTessalo() {
  std::string command = std::string("\"") + TESSALO_EXE + "\"";
  STARTUPINFOA startup{sizeof startup};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process_)) {
    throw std::runtime_error("cannot start " + command + ": error " +
                             std::to_string(GetLastError()));
  }
  WaitForInputIdle(process_.hProcess, 10000);
  // The window exists, hidden, before the saved settings are loaded into it;
  // it is shown once they are, and only then is it the user's.
  for (int i = 0; i < 300 && mainWindow_ == nullptr; ++i) {
    HWND window = FindWindowA("TMainForm", kCaption);
    if (window != nullptr && IsWindowVisible(window)) {
      mainWindow_ = window;
    } else {
      Sleep(50);
    }
  }
  // The window exists before start-up has finished (drives are still being
  // read); wait until its thread answers, so no question times out.
  if (mainWindow_ != nullptr) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(mainWindow_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored);
  }
}

RunningTessalo::~RunningTessalo() {
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

std::vector<ChildWindow> RunningTessalo::Children() const {
  std::vector<ChildWindow> children;
  EnumChildWindows(mainWindow_, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

HWND RunningTessalo::Find(const std::string& className, const std::string& text) const {
  for (const ChildWindow& child : Children()) {
    if (lstrcmpiA(child.className.c_str(), className.c_str()) == 0 && child.text == text) {
      return child.handle;
    }
  }
  return nullptr;
}

bool RunningTessalo::Close(DWORD* exitCode) {
  PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
  return WaitForEnd(10000, exitCode);
}

bool RunningTessalo::WaitForEnd(DWORD milliseconds, DWORD* exitCode) {
  if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) {
    return false;
  }
  if (exitCode != nullptr) {
    GetExitCodeProcess(process_.hProcess, exitCode);
  }
  return true;
}

}  // namespace tessalo::testing
