/*
 * Routes exceptions into the reporter through four entries: the top-level filter, the terminate
 * handler, the framework's handler and the exported ExceptionManager. Each one builds a TFaultInfo
 * and hands it to TFaultReporter::Dispatch. The TFaultInfo comes either from the fault record and
 * context or from the current C++ exception and this thread's raise capture. A stack overflow is
 * reported by a helper thread started in InstallFaultEntries, which it reaches through two
 * auto-reset events and shared volatile fields while the overflowing thread waits.
 * RemoveFaultEntries puts the earlier handlers back.
 */
#include "crash/intercept/win32/fault_entries.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "base/errors.h"
#include "crash/intercept/fault_classes.h"
#include "crash/intercept/internal_error_text.h"
#include "crash/intercept/win32/fault_reporter.h"
#include "crash/intercept/win32/internal_errors.h"
#include "crash/intercept/win32/process_actions.h"
#include "crash/intercept/win32/raise_capture.h"
#include "crash/intercept/win32/throw_site.h"
#include "framework/application.h"

namespace tessalo {
namespace {

// 32 KiB asked of SetThreadStackGuarantee; ReserveOverflowStack also places its extra guard page
// this far plus two pages above the stack's lowest address.
constexpr ULONG kOverflowStackReserve = 32 * 1024;
constexpr uint64_t kPageSize = 4096;
// Where a thread's environment block keeps the lowest address of its stack.
constexpr size_t kTebDeallocationStack = 0x1478;

// Saved at install and restored by RemoveFaultEntries; the earlier filter also receives faults
// that arrive while the reporter is absent or inactive.
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
std::terminate_handler previousTerminate = nullptr;
bool entriesInstalled = false;

// The stack overflow handoff: the faulting thread has almost no stack left, so a thread
// started beforehand makes the report while the faulting one waits.
HANDLE overflowRequest = nullptr;
HANDLE overflowDone = nullptr;
HANDLE overflowThread = nullptr;
// Written by the overflowing thread before it signals overflowRequest, and read by the helper
// after its wait returns.
EXCEPTION_POINTERS* volatile overflowPointers = nullptr;
volatile DWORD overflowFaultingThread = 0;
DWORD overflowReporterId = 0;
volatile bool overflowStop = false;

// Falls back to the raw type name when __cxa_demangle fails; the buffer it allocates is released
// with free by the unique_ptr.
std::string Demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  return status == 0 && text ? text.get() : name;
}

// Prefers the throw site that FindThrowSite finds in the captured stack; without one, the
// capture's own context and stack are used, with Rip as the address.
void UseThrowCapture(TFaultInfo& fault, const TRaiseCapture& capture) {
  TThrowSite site;
  if (FindThrowSite(capture.context, capture.stack, site)) {
    fault.context = site.context;
    fault.address = site.address;
    fault.stackCopy = std::move(site.stack);
  } else {
    fault.context = capture.context;
    fault.address = capture.context.Rip;
    fault.stackCopy = capture.stack;
  }
  fault.contextCaptured = true;
  fault.captureSerial = capture.serial;
}

void UseFaultRecord(TFaultInfo& fault, const EXCEPTION_RECORD& record) {
  fault.className = FaultClassOfCode(record.ExceptionCode);
  fault.message = FaultMessageOfCode(record.ExceptionCode);
  fault.record = record;
  fault.address = reinterpret_cast<uint64_t>(record.ExceptionAddress);
}

// Compares only the low three bytes with those of kGccThrowCode, so 0x20474343 and 0x21474343 both
// match.
bool IsGccCode(DWORD code) {
  return (code & 0x00FFFFFF) == 0x474343;
}

void DescribeFault(TFaultInfo& fault, EXCEPTION_POINTERS& pointers, DWORD threadId) {
  UseFaultRecord(fault, *pointers.ExceptionRecord);
  fault.context = *pointers.ContextRecord;
  fault.contextCaptured = true;
  fault.threadId = threadId;
  fault.classChain = ClassChainOf(fault.className);
  fault.mode = omDialog;
}

// Ends the thread that met an unhandled fault: the program when it is the main thread.
[[noreturn]] void EndFaultingThread() {
  TFaultReporter* reporter = TFaultReporter::Instance();
  if (reporter == nullptr || GetCurrentThreadId() == reporter->MainThreadId()) {
    TerminateWithCode1();
  }
  ExitThread(1);
}

// A fault inside the reporter itself, or while a thread waits for its own report.
[[noreturn]] void SecondFault(EXCEPTION_POINTERS& pointers, const char* section) {
  TFaultReporter* reporter = TFaultReporter::Instance();
  // The section is the reporter's progress number when a reporter exists, and otherwise the given
  // name, such as StackOverflow.
  ReportInternalError({reporter != nullptr ? std::to_string(reporter->Progress().load()) : section,
                       reinterpret_cast<uint64_t>(pointers.ExceptionRecord->ExceptionAddress),
                       reporter != nullptr ? reporter->CurrentClass() : "",
                       FaultClassOfCode(pointers.ExceptionRecord->ExceptionCode),
                       FaultMessageOfCode(pointers.ExceptionRecord->ExceptionCode)});
  // The reporter's own threads end; the waiting thread then goes on as without a report.
  if (reporter != nullptr && reporter->IsExcluded(GetCurrentThreadId()) &&
      GetCurrentThreadId() != reporter->MainThreadId()) {
    ExitThread(1);
  }
  EndFaultingThread();
}

DWORD WINAPI OverflowReporterMain(void*) {
  for (;;) {
    // The stop flag is checked after each wake, so RemoveFaultEntries ends this thread by setting
    // the flag and then signalling the request.
    WaitForSingleObject(overflowRequest, INFINITE);
    if (overflowStop) {
      return 0;
    }
    if (TFaultReporter* reporter = TFaultReporter::Instance()) {
      TFaultInfo fault;
      DescribeFault(fault, *overflowPointers, overflowFaultingThread);
      reporter->Dispatch(fault);
    }
    // Signalled even when no reporter exists, so the waiting overflowed thread is released either
    // way.
    SetEvent(overflowDone);
  }
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  // The C++ run-time calls std::terminate once its raise comes back.
  if (IsGccCode(code)) {
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  if (code == kThreadNamingCode) {
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  TFaultReporter* reporter = TFaultReporter::Instance();
  // Faults that arrive before the reporter is active go to the earlier filter, or on to the
  // platform's search when there was none.
  if (reporter == nullptr || !reporter->Active()) {
    return previousFilter != nullptr ? previousFilter(pointers) : EXCEPTION_CONTINUE_SEARCH;
  }
  // An overflow outside the helper is handed over: the helper reports while this thread, with
  // almost no stack left, only waits and then ends. An overflow in the helper itself takes the
  // general path below, where its exclusion makes it a second fault.
  if (code == kStackOverflowCode && overflowThread != nullptr &&
      GetCurrentThreadId() != overflowReporterId) {
    if (reporter->IsExcluded(GetCurrentThreadId())) {
      SecondFault(*pointers, "StackOverflow");
    }
    overflowPointers = pointers;
    overflowFaultingThread = GetCurrentThreadId();
    SetEvent(overflowRequest);
    WaitForSingleObject(overflowDone, INFINITE);
    EndFaultingThread();
  }
  TRaiseCapture* capture = CaptureOfThisThread();
  // A fault in an excluded thread, or in a thread already dispatching its own report, is treated
  // as a second fault rather than dispatched again.
  if (reporter->IsExcluded(GetCurrentThreadId()) || (capture != nullptr && capture->dispatching)) {
    SecondFault(*pointers, "Unhandled");
  }
  TFaultInfo fault;
  DescribeFault(fault, *pointers, GetCurrentThreadId());
  // The serial ties the report to this thread's capture only when that capture was of an OS fault
  // at the same address.
  if (capture != nullptr && capture->valid && capture->osFault &&
      capture->record.ExceptionAddress == pointers->ExceptionRecord->ExceptionAddress) {
    fault.captureSerial = capture->serial;
  }
  reporter->Dispatch(fault);
  EndFaultingThread();
}

void OnTerminate() {
  TFaultReporter* reporter = TFaultReporter::Instance();
  TRaiseCapture* capture = CaptureOfThisThread();
  // Skipped while this thread dispatches a report, so a terminate during a report starts no second
  // one; the process ends with code 1 in every case.
  if (reporter != nullptr && reporter->Active() && (capture == nullptr || !capture->dispatching)) {
    TFaultInfo fault;
    if (std::exception_ptr current = std::current_exception()) {
      // Rethrown only to read the message: the capture of the first raise stays.
      if (capture != nullptr) {
        // The flag is set only for the rethrow, and both catch blocks clear it before the
        // exception is described.
        capture->inspecting = true;
      }
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& error) {
        if (capture != nullptr) {
          capture->inspecting = false;
        }
        fault = DescribeCurrentException(&error);
      } catch (...) {
        if (capture != nullptr) {
          capture->inspecting = false;
        }
        fault = DescribeCurrentException(nullptr);
      }
    } else {
      RtlCaptureContext(&fault.context);
      fault.contextCaptured = true;
      fault.address = fault.context.Rip;
      fault.threadId = GetCurrentThreadId();
      fault.message = "Terminate called without an active exception.";
    }
    fault.mode = omDialog;
    reporter->Dispatch(fault);
  }
  TerminateWithCode1();
}

}  // namespace

TFaultInfo DescribeCurrentException(const std::exception* error) {
  TFaultInfo fault;
  fault.threadId = GetCurrentThreadId();
  fault.mode = omDialog;
  const TRaiseCapture* capture = CaptureOfThisThread();
  // Null when the thread is handling no C++ exception; then the capture's OS record, or failing
  // that the dynamic type of error, supplies the class.
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type != nullptr) {
    fault.className = ClassNameOfType(Demangled(type->name()));
    if (error != nullptr) {
      fault.message = error->what();
    }
    if (capture != nullptr && capture->valid && !capture->osFault) {
      UseThrowCapture(fault, *capture);
    }
  } else if (capture != nullptr && capture->valid && capture->osFault) {
    // A hardware fault caught by a catch-all: its record tells what it was.
    UseFaultRecord(fault, capture->record);
    fault.context = capture->context;
    fault.contextCaptured = true;
    fault.stackCopy = capture->stack;
    fault.captureSerial = capture->serial;
  } else if (error != nullptr) {
    fault.className = ClassNameOfType(Demangled(typeid(*error).name()));
    fault.message = error->what();
  }
  fault.classChain = ClassChainOf(fault.className);
  return fault;
}

void FrameworkExceptionHandler(const std::exception& error) {
  TRaiseCapture* capture = CaptureOfThisThread();
  if (capture != nullptr && capture->dispatching) {
    // Raised while this thread pumps messages for the reporter's dialog.
    capture->pumpingStopped = true;
    OutputDebugStringA(error.what());
    return;
  }
  // As the classic framework does, the silent exception is never shown.
  if (ExceptionManager(&error, nullptr, omDialog, nullptr) &&
      dynamic_cast<const EAbort*>(&error) == nullptr) {
    Application().ShowException(error);
  }
}

void ReserveOverflowStack() {
  ULONG guarantee = kOverflowStackReserve;
  if (!SetThreadStackGuarantee(&guarantee)) {
    return;
  }
  // A stack committed in full (the main thread's under Wine) has no guard page that moves
  // down with it: one placed above the reserved room makes the overflow come while that
  // room is still free.
  auto* teb = reinterpret_cast<uint8_t*>(NtCurrentTeb());
  const auto deallocation = *reinterpret_cast<uint64_t*>(teb + kTebDeallocationStack);
  // Two pages plus the reserve above the lowest address: with a lowest address of 0x100000, the
  // guard page lands at 0x100000 + 0x2000 + 0x8000 = 0x10A000.
  const uint64_t guard = deallocation + 2 * kPageSize + kOverflowStackReserve;
  const auto* tib = reinterpret_cast<NT_TIB*>(teb);
  MEMORY_BASIC_INFORMATION region{};
  // Nothing changes when the lowest address is unknown, the guard would reach the stack base, the
  // query fails, or the page is uncommitted or already a guard.
  if (deallocation == 0 || guard >= reinterpret_cast<uint64_t>(tib->StackBase) ||
      VirtualQuery(reinterpret_cast<void*>(guard), &region, sizeof region) == 0 ||
      region.State != MEM_COMMIT || (region.Protect & PAGE_GUARD) != 0) {
    return;
  }
  DWORD previous = 0;
  VirtualProtect(reinterpret_cast<void*>(guard), kPageSize, PAGE_READWRITE | PAGE_GUARD, &previous);
}

void InstallFaultEntries() {
  if (entriesInstalled) {
    return;
  }
  overflowRequest = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  overflowDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  overflowStop = false;
  overflowThread = CreateThread(nullptr, 0, OverflowReporterMain, nullptr, 0, &overflowReporterId);
  // Excluding the helper sends its own faults to SecondFault; this needs the reporter to exist
  // before InstallFaultEntries runs.
  if (overflowThread != nullptr) {
    if (TFaultReporter* reporter = TFaultReporter::Instance()) {
      reporter->ExcludeThread(overflowReporterId);
    }
  }
  previousFilter = SetUnhandledExceptionFilter(OnUnhandledException);
  previousTerminate = std::set_terminate(OnTerminate);
  Application().SetExceptionHandler(FrameworkExceptionHandler);
  entriesInstalled = true;
}

void RemoveFaultEntries() {
  if (!entriesInstalled) {
    return;
  }
  // The handlers go back before the helper stops, so no new overflow is handed to a thread that is
  // ending. The wait below lasts at most five seconds.
  Application().SetExceptionHandler(nullptr);
  std::set_terminate(previousTerminate);
  SetUnhandledExceptionFilter(previousFilter);
  if (overflowThread != nullptr) {
    overflowStop = true;
    SetEvent(overflowRequest);
    WaitForSingleObject(overflowThread, 5000);
    CloseHandle(overflowThread);
    overflowThread = nullptr;
  }
  CloseHandle(overflowRequest);
  CloseHandle(overflowDone);
  overflowRequest = overflowDone = nullptr;
  entriesInstalled = false;
}

}  // namespace tessalo

BOOL ExceptionManager(const void* exception, const void* address, int mode, HMODULE module) {
  using namespace tessalo;
  TFaultReporter* reporter = TFaultReporter::Instance();
  if (reporter == nullptr) {
    return TRUE;
  }
  TFaultInfo fault = DescribeCurrentException(static_cast<const std::exception*>(exception));
  // The caller's address is used only when the exception itself gave none.
  if (fault.address == 0) {
    fault.address = reinterpret_cast<uint64_t>(address);
  }
  fault.mode = mode == omByProgram ? omDialog : mode;
  fault.module = module;
  return reporter->Dispatch(fault) ? TRUE : FALSE;
}
