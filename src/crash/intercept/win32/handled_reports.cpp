/*
 * Redirects the C++ run-time's __cxa_end_catch to OnEndCatch. As a result, the end of each catch
 * block can report the exception in hand as handled before the real routine runs.
 * InstallHandledReports keeps one TPatchedRoutines in a file global and stores the original
 * routine's address that Hook returns. RemoveHandledReports unhooks and frees it. Flags in each
 * thread's TRaiseCapture block recursion, skip exceptions still unwinding, and suppress a second
 * report of the same class at the same address.
 */
#include "crash/intercept/win32/handled_reports.h"

#include <windows.h>

#include <cxxabi.h>

#include <exception>
#include <typeinfo>

#include "crash/hooking/win32/code_memory.h"
#include "crash/hooking/win32/patched_routines.h"
#include "crash/intercept/fault_classes.h"
#include "crash/intercept/win32/fault_entries.h"
#include "crash/intercept/win32/fault_reporter.h"
#include "crash/intercept/win32/raise_capture.h"
#include "crash/modules/win32/fault_modules_list.h"
#include "crash/options/option_flags.h"

namespace tessalo {
namespace {

using TEndCatch = void (*)();

// Non-null exactly while the hook is installed; Install and Remove both test it.
hooking::TPatchedRoutines* patched = nullptr;
TEndCatch realEndCatch = nullptr;

// Takes the options from the module containing the given code. It falls back to the main
// executable when that module is unknown or has no options. Reports only when the chosen options
// set kReportHandled.
bool ReportHandledFor(const void* code) {
  TFaultModulesList& modules = FaultModules();
  HMODULE module = hooking::ModuleContaining(code);
  TFaultModuleInfo* info =
      module != nullptr ? modules.FindByHandle(reinterpret_cast<uint64_t>(module)) : nullptr;
  if (info == nullptr || !info->options) {
    info = modules.FindByHandle(reinterpret_cast<uint64_t>(GetModuleHandleA(nullptr)));
  }
  return info != nullptr && info->options &&
         (info->options->Data().handlingFlags & handling_flags::kReportHandled) != 0;
}

// The exception in hand as a std::exception, when it is one.
const std::exception* CaughtStdException() {
  // The type is null when no C++ exception is in hand.
  const std::type_info* type = abi::__cxa_current_exception_type();
  void* object = CaughtObjectOfThisThread();
  if (type == nullptr || object == nullptr) {
    return nullptr;
  }
  // Asks the std::exception type_info whether a handler for it would catch the thrown type. If so,
  // object is adjusted to point at the std::exception base.
  return typeid(std::exception).__do_catch(type, &object, 1)
             ? static_cast<const std::exception*>(object)
             : nullptr;
}

void ReportCaughtException(TRaiseCapture& capture) {
  // Without a C++ exception type, the catch is ending for a foreign (OS) exception.
  const bool cppException = abi::__cxa_current_exception_type() != nullptr;
  // A foreign exception is reported only when it is the fault this thread recorded.
  if (!cppException &&
      (!capture.valid || !capture.osFault || capture.lastCode != capture.record.ExceptionCode)) {
    return;
  }
  TFaultInfo fault = DescribeCurrentException(CaughtStdException());
  // Ending a second catch for the same exception, for example after a rethrow caught further out,
  // would otherwise report it twice.
  if (fault.className == capture.seenClass && fault.address == capture.seenAddress) {
    return;
  }
  capture.seenClass = fault.className;
  capture.seenAddress = fault.address;
  fault.handled = true;
  TFaultReporter::Instance()->Dispatch(fault);
}

void OnEndCatch() {
  TFaultReporter* reporter = TFaultReporter::Instance();
  if (reporter != nullptr && reporter->Active()) {
    TRaiseCapture* capture = CaptureOfThisThread();
    // Not while a rethrow of it unwinds: it is not handled yet. Nor inside the reporter.
    if (capture != nullptr && !capture->dispatching && !capture->inspecting &&
        !capture->endingCatch && capture->lastCode != kThreadNamingCode &&
        std::uncaught_exceptions() == 0 && !reporter->IsExcluded(GetCurrentThreadId()) &&
        ReportHandledFor(__builtin_return_address(0))) {
      // The reporter's own code can end catch blocks too; this flag keeps those from re-entering
      // the report.
      capture->endingCatch = true;
      try {
        ReportCaughtException(*capture);
      } catch (...) {
        // A failure here must not change how the program's own handler ends.
      }
      capture->endingCatch = false;
    }
  }
  // Always reached, so the run-time still finishes the catch whether or not a report was made.
  realEndCatch();
}

}  // namespace

void InstallHandledReports() {
  if (patched != nullptr) {
    return;
  }
  patched = new hooking::TPatchedRoutines;
  try {
    // Hook replaces the routine and returns a way to reach the original, which OnEndCatch calls at
    // its end.
    realEndCatch = reinterpret_cast<TEndCatch>(
        patched->Hook(reinterpret_cast<const void*>(&abi::__cxa_end_catch),
                      reinterpret_cast<const void*>(&OnEndCatch), "__cxa_end_catch"));
  } catch (const std::exception& error) {
    OutputDebugStringA(error.what());
    // The global is reset on failure, so a later call to Install can try again.
    delete patched;
    patched = nullptr;
  }
}

void RemoveHandledReports() {
  if (patched == nullptr) {
    return;
  }
  // Restores the run-time's routine before the object holding the patches is freed.
  patched->UnhookAll();
  delete patched;
  patched = nullptr;
}

}  // namespace tessalo
