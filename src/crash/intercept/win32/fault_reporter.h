#pragma once
// The reporter of this process: its state while installed, the dispatcher every entry
// leads to, the worker that runs the handling steps and the wait of the raising thread.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "crash/dialogs/win32/report_dialogs.h"
#include "crash/hooking/win32/critical_section.h"
#include "crash/intercept/crash_times.h"
#include "crash/intercept/win32/fault_info.h"
#include "crash/report/report_formats.h"

namespace tessalo {

// The codes of the reporter's warnings.
enum TFaultlogErrorCode : int {
  eeNone,
  eeShowError,
  eeLogError,
  eeEmailMAPIError,
  eeEmailShellError,
  eeEmailSMTPError,
  eeWebHTTPError,
  eeWebHTTPSError,
  eeWebFTPError,
  eeWebTrakerError,
};

class TFaultReporter {
 public:
  explicit TFaultReporter(std::unique_ptr<TReportDialogs> dialogs);
  ~TFaultReporter();
  TFaultReporter(const TFaultReporter&) = delete;
  TFaultReporter& operator=(const TFaultReporter&) = delete;

  // The installed reporter; null before start-up and after finalisation.
  static TFaultReporter* Instance();
  static void SetInstance(TFaultReporter* reporter);

  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }

  // The dispatcher: true lets the caller's standard handling run as well.
  bool Dispatch(TFaultInfo& fault);

  // Threads whose exceptions the reporter never handles: its own helpers.
  void ExcludeThread(DWORD threadId);
  void IncludeThread(DWORD threadId);
  bool IsExcluded(DWORD threadId);

  // Runs `procedure` in the thread that waits for the current dispatch.
  void RunInWaitingThread(const std::function<void()>& procedure);

  // Sending in the background: `work` runs in a thread of its own at the highest
  // priority while the handling ends. One at a time: false when none could be started,
  // or one still runs.
  bool StartBackgroundSend(std::function<void()> work);
  // Waits at most `milliseconds` for a background send to end, answering messages sent
  // to this thread meanwhile; true when none runs any more.
  bool WaitForBackgroundSend(DWORD milliseconds);

  // "[WARNING] …" on the debugger output; kept as the last warning.
  void Warning(TFaultlogErrorCode code, const std::string& message);
  std::string LastWarning() const;

  uint32_t MainThreadId() const { return mainThreadId_; }
  HANDLE MainThreadHandle() const { return mainThread_; }
  const TReportTime& StartTime() const { return startTime_; }
  uint64_t StartTick() const { return startTick_; }
  const std::string& StartFolder() const { return startFolder_; }
  TReportDialogs& Dialogs() { return *dialogs_; }
  TCrashTimes& CrashTimes() { return crashTimes_; }
  int CountException() { return ++exceptionCount_; }
  // A reporter dialog is open and has painted: the waiting main thread pumps.
  std::atomic<bool>& DialogPainted() { return dialogPainted_; }
  // What the handling step now running is, for the internal-error report.
  std::atomic<int>& Progress() { return progress_; }
  const std::string& CurrentClass() const { return currentClass_; }

 private:
  bool RunWorker(TFaultInfo& fault);
  void WaitForWorker(HANDLE worker, bool pump);
  void RunPosted();
  bool PumpMessages();
  static DWORD WINAPI SendThreadMain(void* parameter);

  std::atomic<bool> active_{false};
  std::unique_ptr<TReportDialogs> dialogs_;
  hooking::TCriticalSection dispatchLock_;
  hooking::TCriticalSection excludedLock_;
  std::set<DWORD> excluded_;
  mutable hooking::TCriticalSection warningLock_;
  std::string lastWarning_;
  TCrashTimes crashTimes_;
  int exceptionCount_ = 0;
  uint32_t mainThreadId_;
  HANDLE mainThread_ = nullptr;
  TReportTime startTime_;
  uint64_t startTick_;
  std::string startFolder_;
  std::atomic<bool> dialogPainted_{false};
  std::atomic<int> progress_{0};
  std::string currentClass_;
  // The posting slot: the worker leaves a procedure here for the waiting thread.
  std::atomic<const std::function<void()>*> posted_{nullptr};
  std::atomic<DWORD> waitingThread_{0};
  // The background send, while one runs.
  hooking::TCriticalSection sendLock_;
  HANDLE sendThread_ = nullptr;
  DWORD sendThreadId_ = 0;
};

// How long a further exception, and the end of the program, wait for a background send
// before they go on without it.
inline constexpr DWORD kBackgroundSendWaitMilliseconds = 60000;

}  // namespace tessalo
