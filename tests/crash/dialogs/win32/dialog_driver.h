#pragma once
// Runs one of the report dialogs in a thread of its own, as the reporter's worker would,
// and lets a test read and press its controls from outside that thread.

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace tessalo::testing {

class DialogThread {
 public:
  explicit DialogThread(std::function<void()> body);
  ~DialogThread();
  DialogThread(const DialogThread&) = delete;
  DialogThread& operator=(const DialogThread&) = delete;

  // The visible dialog of the thread whose caption is `caption`; null when none came.
  HWND WaitForDialog(const std::string& caption, HWND other = nullptr);
  // True when the body returned; waits for it to.
  bool Finish();
  bool Finished() const { return finished_; }
  DWORD ThreadId() const { return threadId_; }

 private:
  std::atomic<DWORD> threadId_{0};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

std::string TextOf(HWND window);
std::string ItemText(HWND dialog, int id);
bool ItemVisible(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::string& text);
void Press(HWND dialog, int id);

// A folder of its own for the test's Faultlog.ini, removed at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::string Path(const std::string& name) const;

 private:
  std::filesystem::path folder_;
};

// True once the condition holds, checked for about five seconds.
template <typename Condition>
bool WaitUntil(Condition condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) {
      return true;
    }
    Sleep(10);
  }
  return condition();
}

}  // namespace tessalo::testing
