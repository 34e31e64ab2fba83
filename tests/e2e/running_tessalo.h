#pragma once
// Starts Tessalo.exe as a separate process and finds its windows from outside,
// the way accessibility tools and test drivers see them.

#include <windows.h>

#include <string>
#include <vector>

namespace tessalo::testing {

struct ChildWindow {
  HWND handle;
  std::string className;
  std::string text;
};

class RunningTessalo {
 public:
  RunningTessalo();
  ~RunningTessalo();
  RunningTessalo(const RunningTessalo&) = delete;
  RunningTessalo& operator=(const RunningTessalo&) = delete;

  HWND MainWindow() const { return mainWindow_; }
  std::vector<ChildWindow> Children() const;
  // The first child of that class and text; nullptr when there is none.
  HWND Find(const std::string& className, const std::string& text) const;
  // Closes the window as a user would; true when the process ended by itself.
  bool Close(DWORD* exitCode);
  // True when the process has ended, at the latest after the time given.
  bool WaitForEnd(DWORD milliseconds, DWORD* exitCode = nullptr);

 private:
  PROCESS_INFORMATION process_{};
  HWND mainWindow_ = nullptr;
};

std::string WindowText(HWND window);
void Wait(int milliseconds);

}  // namespace tessalo::testing
