#pragma once
// Answers the message boxes that a test's window thread shows, as a user
// would, and records what they said.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessalo::testing {

struct SeenDialog {
  std::string caption;
  std::string text;
};

class DialogWatcher {
 public:
  // Watches the dialogs of the calling thread.
  DialogWatcher();
  ~DialogWatcher();
  DialogWatcher(const DialogWatcher&) = delete;
  DialogWatcher& operator=(const DialogWatcher&) = delete;

  std::vector<SeenDialog> Seen();
  void Clear();

 private:
  void Watch();
  DWORD threadId_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<SeenDialog> seen_;
  std::thread thread_;
};

// Dispatches every pending message of the calling thread.
void PumpMessages();

}  // namespace tessalo::testing
