#pragma once
// The freeze watchdog: a thread that asks the program's main window, every few tenths
// of a second, whether it still answers, and reports an EFrozenApplication once the main
// thread has been silent for FreezeSeconds.

#include <windows.h>

#include <atomic>

namespace tessalo {

class TFreezeWatchdog {
 public:
  TFreezeWatchdog() = default;
  ~TFreezeWatchdog() { Stop(); }
  TFreezeWatchdog(const TFreezeWatchdog&) = delete;
  TFreezeWatchdog& operator=(const TFreezeWatchdog&) = delete;

  void Start();
  // Waits for the thread to end, except when called from one of the reporter's threads:
  // the watchdog may be waiting for that very thread to finish its report.
  void Stop();
  bool Running() const { return thread_ != nullptr; }

 private:
  static DWORD WINAPI Main(void* stop);
  static void Watch(HANDLE stop);
  static void ReportFreeze();

  HANDLE thread_ = nullptr;
  HANDLE stop_ = nullptr;
};

}  // namespace tessalo
