#include "crash/intercept/win32/raise_capture.h"

#include <cxxabi.h>
#include <unwind.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "crash/intercept/fault_classes.h"
#include "crash/stack/stack_walk.h"

namespace tessalo {
namespace {

DWORD captureSlot = FLS_OUT_OF_INDEXES;
PVOID firstChanceHandler = nullptr;

// The C++ run-time's per-thread state as its ABI lays it out: the top of the stack of
// exceptions being handled comes first.
struct TExceptionGlobals {
  const char* caughtExceptions;
};

// From the run-time's header of an exception to the object thrown, found once at start.
ptrdiff_t headerToObject = -1;

void MeasureExceptionHeader() {
  try {
    throw 0;
  } catch (int& object) {
    const auto* globals = reinterpret_cast<const TExceptionGlobals*>(abi::__cxa_get_globals());
    headerToObject = reinterpret_cast<const char*>(&object) - globals->caughtExceptions;
  }
}

// A rethrow raises the exception that the innermost handler of this thread is handling;
// its unwinder record lies just before the object thrown.
bool IsRethrow(const void* unwinderRecord) {
  if (headerToObject <= 0 || unwinderRecord == nullptr) {
    return false;
  }
  const auto* globals = reinterpret_cast<const TExceptionGlobals*>(abi::__cxa_get_globals());
  return globals->caughtExceptions != nullptr &&
         globals->caughtExceptions + headerToObject ==
             static_cast<const char*>(unwinderRecord) + sizeof(_Unwind_Exception);
}

// The run-time's mark of its own exceptions; the last byte tells a primary exception (0)
// from one that only refers to another (1).
constexpr uint64_t kPrimaryGccClass = 0x474E5543432B2B00;  // "GNUCC++\0"

void WINAPI FreeCapture(void* capture) {
  delete static_cast<TRaiseCapture*>(capture);
}

uint64_t StackBaseOfThisThread() {
  return reinterpret_cast<uint64_t>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase);
}

void Record(TRaiseCapture& capture, const EXCEPTION_POINTERS& pointers, bool osFault,
            const void* thrownObject) {
  const CONTEXT& context = *pointers.ContextRecord;
  capture.context = context;
  capture.record = *pointers.ExceptionRecord;
  capture.osFault = osFault;
  capture.thrownObject = thrownObject;
  capture.stackTop = StackBaseOfThisThread();
  const uint64_t size = capture.stackTop > context.Rsp
                            ? std::min<uint64_t>(capture.stackTop - context.Rsp, kMaxScannedStack)
                            : 0;
  // The buffer keeps its capacity: later throws in this thread allocate nothing.
  capture.stack.resize(size);
  std::memcpy(capture.stack.data(), reinterpret_cast<const void*>(context.Rsp), size);
  capture.valid = true;
  ++capture.serial;
}

LONG CALLBACK OnFirstChance(EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  const bool cppThrow = code == kGccThrowCode;
  // Hardware faults only; a stack overflow leaves no room to copy anything.
  const bool osFault = (code & 0xC0000000) == 0xC0000000 && code != kStackOverflowCode;
  TRaiseCapture* capture = CaptureOfThisThread();
  if (capture == nullptr || capture->inspecting) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // Tells a handler that ends which kind of exception it took.
  capture->lastCode = code;
  if (!cppThrow && !osFault) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  const DWORD lastError = GetLastError();
  if (cppThrow) {
    const void* object =
        pointers->ExceptionRecord->NumberParameters > 0
            ? reinterpret_cast<const void*>(pointers->ExceptionRecord->ExceptionInformation[0])
            : nullptr;
    // A rethrow of the object in hand keeps the stack of its first throw.
    const bool rethrow =
        capture->valid && !capture->osFault && capture->thrownObject == object && IsRethrow(object);
    if (!rethrow) {
      Record(*capture, *pointers, false, object);
    }
  } else {
    Record(*capture, *pointers, true, nullptr);
  }
  SetLastError(lastError);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void* CaughtObjectOfThisThread() {
  if (headerToObject <= 0) {
    return nullptr;
  }
  const auto* globals = reinterpret_cast<const TExceptionGlobals*>(abi::__cxa_get_globals());
  if (globals->caughtExceptions == nullptr) {
    return nullptr;
  }
  char* object = const_cast<char*>(globals->caughtExceptions) + headerToObject;
  const auto* unwinder = reinterpret_cast<const _Unwind_Exception*>(object) - 1;
  return unwinder->exception_class == kPrimaryGccClass ? object : nullptr;
}

TRaiseCapture* CaptureOfThisThread() {
  if (captureSlot == FLS_OUT_OF_INDEXES) {
    return nullptr;
  }
  auto* capture = static_cast<TRaiseCapture*>(FlsGetValue(captureSlot));
  if (capture == nullptr) {
    capture = new (std::nothrow) TRaiseCapture;
    if (capture != nullptr) {
      capture->stack.reserve(kMaxScannedStack);
      FlsSetValue(captureSlot, capture);
    }
  }
  return capture;
}

void InstallRaiseCapture() {
  if (captureSlot == FLS_OUT_OF_INDEXES) {
    captureSlot = FlsAlloc(FreeCapture);
  }
  if (firstChanceHandler == nullptr) {
    if (headerToObject < 0) {
      MeasureExceptionHeader();
    }
    firstChanceHandler = AddVectoredExceptionHandler(1, OnFirstChance);
  }
}

void RemoveRaiseCapture() {
  if (firstChanceHandler != nullptr) {
    RemoveVectoredExceptionHandler(firstChanceHandler);
    firstChanceHandler = nullptr;
  }
  // The slot stays: records of running threads are freed as those threads end.
}

}  // namespace tessalo
