/*
 * Routes each intercepted exception through one dispatcher that skips nested and repeated raises,
 * frees a memory reserve for the handling and serialises handlings under a lock. The handling
 * steps normally run on a suspended-then-resumed worker thread of highest priority, while the
 * raising thread waits in a 10 ms loop, answering sent messages, running procedures the worker
 * posts to it and, once a reporter dialog has painted, pumping its own queue. Worker and send
 * threads are put on the excluded list for as long as they run. A background send may outlive a
 * handling; the next dispatch and shutdown wait for it within a bound.
 */
#include "crash/intercept/win32/fault_reporter.h"

#include <exception>

#include "crash/intercept/fault_classes.h"
#include "crash/intercept/internal_error_text.h"
#include "crash/intercept/waiting_rules.h"
#include "crash/intercept/win32/handling_steps.h"
#include "crash/intercept/win32/internal_errors.h"
#include "crash/intercept/win32/process_actions.h"
#include "crash/intercept/win32/raise_capture.h"
#include "crash/report/win32/system_facts.h"

namespace tessalo {
namespace {

// Process-wide; Instance reads it and SetInstance replaces it.
TFaultReporter* instance = nullptr;

// Kept for the handling of an out-of-memory failure: freed while one is handled.
constexpr size_t kMemoryReserveSize = 256 * 1024;

// After the user asked the program to close, the reporter waits this long for its
// worker before it ends the program itself.
constexpr DWORD kCloseGraceMilliseconds = 5000;

// Indexed by TFaultlogErrorCode in Warning, so its order must follow the enum's (eeNone is 0,
// eeWebTrakerError is 9); codes must stay within 0..9.
const char* const kWarningNames[] = {"eeNone",           "eeShowError",       "eeLogError",
                                     "eeEmailMAPIError", "eeEmailShellError", "eeEmailSMTPError",
                                     "eeWebHTTPError",   "eeWebHTTPSError",   "eeWebFTPError",
                                     "eeWebTrakerError"};

// Shared with the worker by pointer; result starts true, so a handling that throws lets the
// caller's standard handling run.
struct TWorkerJob {
  TFaultReporter* reporter;
  TFaultInfo* fault;
  bool result = true;
};

// One block for the process: released while a dispatch runs and committed again after it.
void* memoryReserve = nullptr;

// Anything the steps throw becomes an internal-error report naming the step from Progress;
// job.result then keeps its earlier value.
void RunGuarded(TWorkerJob& job) {
  try {
    job.result = RunHandlingSteps(*job.reporter, *job.fault);
  } catch (const std::exception& error) {
    ReportInternalError({std::to_string(job.reporter->Progress().load()), 0, job.fault->className,
                         "std::exception", error.what()});
  } catch (...) {
    ReportInternalError({std::to_string(job.reporter->Progress().load()), 0, job.fault->className,
                         "", kGeneralInternalError});
  }
}

// The job lives on RunWorker's stack, which stays valid because RunWorker waits for this thread to
// end.
DWORD WINAPI WorkerMain(void* parameter) {
  RunGuarded(*static_cast<TWorkerJob*>(parameter));
  return 0;
}

// The buffer starts zeroed, so a failed call or a path longer than MAX_PATH yields an empty
// string.
std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof folder, folder);
  return folder;
}

}  // namespace

// The thread that builds the reporter is taken as the main thread.
TFaultReporter::TFaultReporter(std::unique_ptr<TReportDialogs> dialogs)
    : dialogs_(std::move(dialogs)),
      mainThreadId_(GetCurrentThreadId()),
      startTime_(ReportTimeNow()),
      startTick_(GetTickCount64()),
      startFolder_(CurrentFolder()) {
  // GetCurrentThread gives only a pseudo-handle; the duplicate is a real handle that other threads
  // can use.
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread_, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  memoryReserve = VirtualAlloc(nullptr, kMemoryReserveSize, MEM_COMMIT, PAGE_READWRITE);
}

TFaultReporter::~TFaultReporter() {
  if (sendThread_ != nullptr) {
    CloseHandle(sendThread_);
  }
  if (mainThread_ != nullptr) {
    CloseHandle(mainThread_);
  }
  if (memoryReserve != nullptr) {
    VirtualFree(memoryReserve, 0, MEM_RELEASE);
    memoryReserve = nullptr;
  }
}

TFaultReporter* TFaultReporter::Instance() {
  return instance;
}

void TFaultReporter::SetInstance(TFaultReporter* reporter) {
  instance = reporter;
}

// excludedLock_ guards the set because worker and send threads are added and removed from
// different threads.
void TFaultReporter::ExcludeThread(DWORD threadId) {
  hooking::TCriticalSectionLock lock(excludedLock_);
  excluded_.insert(threadId);
}

void TFaultReporter::IncludeThread(DWORD threadId) {
  hooking::TCriticalSectionLock lock(excludedLock_);
  excluded_.erase(threadId);
}

bool TFaultReporter::IsExcluded(DWORD threadId) {
  hooking::TCriticalSectionLock lock(excludedLock_);
  return excluded_.count(threadId) != 0;
}

// The line goes to the debugger output before the lock, so a warning is written even while another
// thread reads the last one.
void TFaultReporter::Warning(TFaultlogErrorCode code, const std::string& message) {
  const std::string line = WarningLine(kWarningNames[code], 0, message);
  OutputDebugStringA(line.c_str());
  hooking::TCriticalSectionLock lock(warningLock_);
  lastWarning_ = line;
}

std::string TFaultReporter::LastWarning() const {
  hooking::TCriticalSectionLock lock(warningLock_);
  return lastWarning_;
}

// Returns true untouched while inactive or for the abort class and its descendants.
bool TFaultReporter::Dispatch(TFaultInfo& fault) {
  if (!active_ || IsClassOrDescendant(fault.classChain, kAbortClass)) {
    return true;
  }
  TRaiseCapture* capture = CaptureOfThisThread();
  // A second exception while this thread dispatches is not the reporter's.
  if (capture != nullptr && capture->dispatching) {
    // Tells the outer WaitForWorker of this thread to stop pumping messages.
    capture->pumpingStopped = true;
    return false;
  }
  // The same raise reaching a second entry (a rethrow, or the framework and then the
  // top level) was reported once already.
  if (capture != nullptr && !fault.handled && fault.captureSerial != 0 &&
      capture->seenSerial == fault.captureSerial && capture->seenClass == fault.className) {
    // Example: an unhandled fault with serial 7 and class X arrives after one with serial 7 and
    // class X was dispatched; it returns false. Handled faults are never filtered.
    return false;
  }
  if (memoryReserve != nullptr) {
    VirtualFree(memoryReserve, 0, MEM_RELEASE);
    memoryReserve = nullptr;
  }
  bool result = true;
  {
    // A second thread dispatching at the same time blocks here until the first handling ends.
    hooking::TCriticalSectionLock lock(dispatchLock_);
    // A background send finishes its handling before the next one starts; one that does
    // not end within the bound no longer holds the program's exceptions back.
    WaitForBackgroundSend(kBackgroundSendWaitMilliseconds);
    if (capture != nullptr) {
      capture->dispatching = true;
      capture->pumpingStopped = false;
      if (!fault.handled) {
        capture->seenClass = fault.className;
        capture->seenAddress = fault.address;
        capture->seenSerial = fault.captureSerial;
      }
    }
    // SendThreadMain reads this when reporting its own internal errors.
    currentClass_ = fault.className;
    // Memory-leak faults run the steps in the calling thread, with no worker and no wait.
    if (IsClassOrDescendant(fault.classChain, kMemoryLeakClass)) {
      TWorkerJob job{this, &fault};
      RunGuarded(job);
      result = job.result;
    } else {
      result = RunWorker(fault);
    }
    if (capture != nullptr) {
      // The capture stays: a rethrow of the same object is recognised by it.
      capture->dispatching = false;
    }
  }
  // If the allocation fails the reserve stays null and the next dispatch has nothing to free.
  if (memoryReserve == nullptr) {
    memoryReserve = VirtualAlloc(nullptr, kMemoryReserveSize, MEM_COMMIT, PAGE_READWRITE);
  }
  return result;
}

bool TFaultReporter::RunWorker(TFaultInfo& fault) {
  TWorkerJob job{this, &fault};
  DWORD workerId = 0;
  // Created suspended so it is excluded and raised in priority before it can run; without a thread
  // the steps run here.
  HANDLE worker = CreateThread(nullptr, 0, WorkerMain, &job, CREATE_SUSPENDED, &workerId);
  if (worker == nullptr) {
    RunGuarded(job);
    return job.result;
  }
  ExcludeThread(workerId);
  SetThreadPriority(worker, THREAD_PRIORITY_HIGHEST);
  // Set before the worker starts, so RunInWaitingThread called from the worker posts to this
  // thread.
  waitingThread_ = GetCurrentThreadId();
  ResumeThread(worker);
  // Pumping only happens in the main thread and never for the stack-overflow class.
  const bool pump = GetCurrentThreadId() == mainThreadId_ && fault.className != kStackOverflowClass;
  WaitForWorker(worker, pump);
  // A worker that failed inside a dialog left no one to clear the mark.
  dialogPainted_ = false;
  waitingThread_ = 0;
  IncludeThread(workerId);
  CloseHandle(worker);
  return job.result;
}

void TFaultReporter::WaitForWorker(HANDLE worker, bool pump) {
  bool quitSeen = false;
  ULONGLONG quitTick = 0;
  TRaiseCapture* capture = CaptureOfThisThread();
  for (;;) {
    // Messages sent by other threads are always answered: the worker reads the texts of
    // this thread's windows for the report.
    const DWORD waited = MsgWaitForMultipleObjects(1, &worker, FALSE, 10, QS_SENDMESSAGE);
    MSG sent;
    // Delivers pending sent messages without removing posted ones.
    PeekMessageA(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    // Runs what the worker posted, within about 10 ms of the post.
    RunPosted();
    if (waited == WAIT_OBJECT_0) {
      break;
    }
    // Any result but a timeout, the worker's end or a sent message ends the worker by force.
    if (waited != WAIT_TIMEOUT && waited != WAIT_OBJECT_0 + 1) {
      TerminateThread(worker, 1);
      break;
    }
    if (pump && capture != nullptr && capture->pumpingStopped) {
      pump = false;
    }
    // At most kMessagesPerStep messages per round, and only once a reporter dialog has painted.
    if (pump && dialogPainted_) {
      MSG message;
      for (int i = 0; i < kMessagesPerStep && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
           ++i) {
        if (message.message == WM_QUIT) {
          // The program was asked to close: it does once the report is done.
          quitSeen = true;
          quitTick = GetTickCount64();
        } else if (IsDiscardedInput(message.message)) {
          MessageBeep(0);
        } else {
          TranslateMessage(&message);
          DispatchMessageA(&message);
        }
      }
    }
    // Example: WM_QUIT seen at tick 1000 and the worker still runs at tick 6001; the process is
    // ended with code 1.
    if (quitSeen && GetTickCount64() - quitTick > kCloseGraceMilliseconds) {
      TerminateWithCode1();
    }
  }
  if (quitSeen) {
    // The WM_QUIT taken from the queue is posted again so the program's own loop still sees it.
    PostQuitMessage(0);
  }
}

namespace {

struct TSendJob {
  TFaultReporter* reporter;
  std::function<void()> work;
};

}  // namespace

DWORD WINAPI TFaultReporter::SendThreadMain(void* parameter) {
  // The thread owns the job from here; it is freed when the thread ends.
  std::unique_ptr<TSendJob> job(static_cast<TSendJob*>(parameter));
  try {
    job->work();
  } catch (const std::exception& error) {
    ReportInternalError({std::to_string(job->reporter->Progress().load()), 0,
                         job->reporter->CurrentClass(), "std::exception", error.what()});
  } catch (...) {
    ReportInternalError({std::to_string(job->reporter->Progress().load()), 0,
                         job->reporter->CurrentClass(), "", kGeneralInternalError});
  }
  job->work = nullptr;  // the handling's state goes while this thread is still excluded
  // A later thread may get this id: its exceptions are the program's again.
  job->reporter->IncludeThread(GetCurrentThreadId());
  return 0;
}

bool TFaultReporter::StartBackgroundSend(std::function<void()> work) {
  hooking::TCriticalSectionLock lock(sendLock_);
  // A previous send that has ended has its handle closed and replaced; one still running makes
  // this return false without running work.
  if (sendThread_ != nullptr) {
    if (WaitForSingleObject(sendThread_, 0) != WAIT_OBJECT_0) {
      return false;
    }
    CloseHandle(sendThread_);
    sendThread_ = nullptr;
  }
  auto job = std::make_unique<TSendJob>(TSendJob{this, std::move(work)});
  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, 0, SendThreadMain, job.get(), CREATE_SUSPENDED, &threadId);
  if (thread == nullptr) {
    return false;
  }
  // Ownership passes to the thread only once it exists; if CreateThread fails the unique_ptr frees
  // the job.
  job.release();
  ExcludeThread(threadId);
  SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);
  sendThread_ = thread;
  sendThreadId_ = threadId;
  ResumeThread(thread);
  return true;
}

bool TFaultReporter::WaitForBackgroundSend(DWORD milliseconds) {
  HANDLE thread = nullptr;
  {
    // The handle is copied under the lock and the wait runs without it.
    hooking::TCriticalSectionLock lock(sendLock_);
    if (sendThread_ == nullptr) {
      return true;
    }
    if (sendThreadId_ == GetCurrentThreadId()) {
      return false;  // the send itself: it cannot wait for its own end
    }
    thread = sendThread_;
  }
  const ULONGLONG until = GetTickCount64() + milliseconds;
  bool ended = false;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    // Example: until is 61000 and now is 61500; left is 0, so the wait becomes a single check.
    const DWORD left = now < until ? static_cast<DWORD>(until - now) : 0;
    const DWORD waited = MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
    if (waited == WAIT_OBJECT_0 + 1) {
      // The send's windows may ask this thread's windows something.
      MSG sent;
      PeekMessageA(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      continue;
    }
    // A timeout or a failed wait leaves ended false.
    ended = waited == WAIT_OBJECT_0;
    break;
  }
  if (!ended) {
    return false;
  }
  hooking::TCriticalSectionLock lock(sendLock_);
  // Cleared only if no other send has been stored meanwhile.
  if (sendThread_ == thread) {
    CloseHandle(sendThread_);
    sendThread_ = nullptr;
    sendThreadId_ = 0;
  }
  return true;
}

// Runs in the waiting thread; an exception becomes a warning, and clearing the slot afterwards
// releases the thread that posted.
void TFaultReporter::RunPosted() {
  const std::function<void()>* procedure = posted_.load();
  if (procedure == nullptr) {
    return;
  }
  try {
    (*procedure)();
  } catch (const std::exception& error) {
    Warning(eeNone, error.what());
  } catch (...) {
    Warning(eeNone, kGeneralInternalError);
  }
  posted_.store(nullptr);
}

void TFaultReporter::RunInWaitingThread(const std::function<void()>& procedure) {
  const DWORD waiting = waitingThread_.load();
  // With no dispatch waiting, or when called from the waiting thread, the procedure runs at once.
  if (waiting == 0 || waiting == GetCurrentThreadId()) {
    procedure();
    return;
  }
  // Posts a pointer to the caller's procedure and polls every 10 ms until RunPosted clears the
  // slot; the reference stays valid because this call blocks.
  posted_.store(&procedure);
  while (posted_.load() != nullptr) {
    Sleep(10);
  }
}

}  // namespace tessalo
