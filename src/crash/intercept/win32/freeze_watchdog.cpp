/*
 * Runs a background thread that keeps checking whether the main thread's window still answers and,
 * once it has been silent long enough, reports a frozen-application fault with the main thread's
 * registers and stack. Start creates a manual-reset stop event and gives the thread its own
 * duplicate of it, so the thread and the object each close their own handle. Stop sets that event
 * and usually joins the thread. Watch polls with WM_NULL and adds up the time of unanswered polls.
 * ReportFreeze suspends the main thread just long enough to read its context and copy its stack,
 * then dispatches the fault through the reporter.
 */
#include "crash/intercept/win32/freeze_watchdog.h"

#include <algorithm>
#include <cstring>

#include "crash/intercept/fault_classes.h"
#include "crash/intercept/win32/fault_reporter.h"
#include "crash/intercept/win32/process_windows.h"
#include "crash/modules/win32/current_faultlog_options.h"
#include "crash/stack/stack_walk.h"
#include "crash/stack/win32/thread_stacks.h"

namespace tessalo {
namespace {

// Each poll waits at most this long for an answer.
constexpr DWORD kStepMilliseconds = 50;
// After an answer the thread rests 6 × 50 = 300 ms before polling again.
constexpr DWORD kRestSteps = 6;
// Index into the options' texts; the text found there becomes the report's message.
constexpr int kFrozenTextIndex = 156;

// Read again on every unanswered poll, so a change to the options takes effect during a freeze.
// Values are clamped to at least one second: 0 or -3 gives 1000 ms, and 5 gives 5000 ms.
int FreezeMilliseconds() {
  const TFaultOptionsData& options = CurrentFaultlogOptions().Data();
  return std::max(1, options.freezeSeconds) * 1000;
}

}  // namespace

void TFreezeWatchdog::Start() {
  if (thread_ != nullptr) {
    return;
  }
  // Manual reset (TRUE): once Stop sets the event it stays signalled, so every later wait in Watch
  // sees it.
  stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE stop = nullptr;
  DuplicateHandle(GetCurrentProcess(), stop_, GetCurrentProcess(), &stop, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  // The thread is created suspended so its id is excluded from the reporter before any of its code
  // runs.
  thread_ = CreateThread(nullptr, 0, Main, stop, CREATE_SUSPENDED, &id);
  if (thread_ == nullptr) {
    CloseHandle(stop);
    CloseHandle(stop_);
    stop_ = nullptr;
    return;
  }
  if (TFaultReporter* reporter = TFaultReporter::Instance()) {
    reporter->ExcludeThread(id);
  }
  ResumeThread(thread_);
}

void TFreezeWatchdog::Stop() {
  if (thread_ == nullptr) {
    return;
  }
  SetEvent(stop_);
  TFaultReporter* reporter = TFaultReporter::Instance();
  // When the wait is skipped, the thread ends on its own and closes its duplicate of the event in
  // Main. Closing stop_ here does not affect that duplicate.
  if (reporter == nullptr || !reporter->IsExcluded(GetCurrentThreadId())) {
    WaitForSingleObject(thread_, INFINITE);
  }
  CloseHandle(thread_);
  CloseHandle(stop_);
  thread_ = stop_ = nullptr;
}

DWORD WINAPI TFreezeWatchdog::Main(void* stop) {
  Watch(static_cast<HANDLE>(stop));
  CloseHandle(static_cast<HANDLE>(stop));
  return 0;
}

void TFreezeWatchdog::Watch(HANDLE stop) {
  TFaultReporter* reporter = TFaultReporter::Instance();
  if (reporter == nullptr) {
    return;
  }
  // Milliseconds of consecutive unanswered polls. With freezeSeconds = 3, the freeze is reported
  // on the 60th timeout in a row (60 × 50 = 3000).
  int silence = 0;
  bool reported = false;  // this freeze was reported; the next needs an answer first
  for (;;) {
    HWND window = MainWindowOfThread(reporter->MainThreadId());
    // Until the main thread has a window, poll every 50 ms without counting any silence.
    if (window == nullptr) {
      if (WaitForSingleObject(stop, kStepMilliseconds) == WAIT_OBJECT_0) {
        return;
      }
      continue;
    }
    DWORD_PTR ignored = 0;
    // A nonzero result means the window's thread handled WM_NULL within 50 ms.
    if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kStepMilliseconds, &ignored)) {
      silence = 0;
      reported = false;
      if (WaitForSingleObject(stop, kRestSteps * kStepMilliseconds) == WAIT_OBJECT_0) {
        return;
      }
      continue;
    }
    // On this path SendMessageTimeoutA did the waiting, so the stop event is only checked here,
    // without blocking.
    if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) {
      return;
    }
    silence += kStepMilliseconds;
    if (!reported && silence >= FreezeMilliseconds()) {
      ReportFreeze();
      // Set even when ReportFreeze gave up early. As a result, one freeze is handled at most once
      // until the window answers again.
      reported = true;
    }
  }
}

void TFreezeWatchdog::ReportFreeze() {
  TFaultReporter* reporter = TFaultReporter::Instance();
  HANDLE main = reporter->MainThreadHandle();
  TFaultInfo fault;
  fault.context.ContextFlags = CONTEXT_FULL;
  // If the main thread cannot be suspended, nothing is reported.
  if (SuspendThread(main) == static_cast<DWORD>(-1)) {
    return;
  }
  // x64 registers are used. A zero instruction or stack pointer is treated as an unreadable
  // context.
  const bool known =
      GetThreadContext(main, &fault.context) && fault.context.Rip != 0 && fault.context.Rsp != 0;
  if (known) {
    // The stack is copied while the thread is held, and walked once it runs again.
    const uint64_t top = StackTopAbove(fault.context.Rsp);
    // Copies from the stack pointer up to the stack's top, capped at kMaxScannedStack bytes.
    const size_t size =
        static_cast<size_t>(std::min<uint64_t>(top - fault.context.Rsp, kMaxScannedStack));
    fault.stackCopy.resize(size);
    std::memcpy(fault.stackCopy.data(), reinterpret_cast<const void*>(fault.context.Rsp), size);
  }
  // The thread is resumed on both paths before any dispatch, so the main thread is never left
  // suspended.
  ResumeThread(main);
  if (!known) {
    return;
  }
  fault.contextCaptured = true;
  fault.address = fault.context.Rip;
  fault.threadId = reporter->MainThreadId();
  fault.fromWatchdog = true;
  fault.className = kFrozenClass;
  fault.classChain = ClassChainOf(fault.className);
  fault.message = CurrentFaultlogOptions().Text(kFrozenTextIndex);
  fault.mode = omDialog;
  reporter->Dispatch(fault);
}

}  // namespace tessalo
