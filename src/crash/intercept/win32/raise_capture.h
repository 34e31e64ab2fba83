#pragma once
// The per-thread record of the last raise: the processor state and a copy of the stack
// where a C++ exception was thrown or a hardware fault happened, kept so that a report
// made later, after the frames have unwound, still shows the stack of the raise.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo {

struct TRaiseCapture {
  CONTEXT context{};
  bool valid = false;
  bool osFault = false;  // a hardware fault rather than a C++ throw
  EXCEPTION_RECORD record{};
  const void* thrownObject = nullptr;  // identifies a rethrow of the same object
  std::vector<uint8_t> stack;          // from context.Rsp up, at most 102400 bytes
  uint64_t stackTop = 0;
  // What this thread reported last, so that the same exception is not reported twice.
  uint64_t serial = 0;  // counts the raises recorded in this thread
  std::string seenClass;
  uint64_t seenAddress = 0;
  uint64_t seenSerial = 0;
  bool dispatching = false;
  bool pumpingStopped = false;  // an exception came while this thread pumped messages
  bool inspecting = false;
  bool endingCatch = false;  // a handled exception is being looked at as its handler ends
  DWORD lastCode = 0;        // of the last exception of any kind raised in this thread
};

// The calling thread's record, made on first use and freed when the thread ends.
// Null when the reporter is not installed or memory ran out.
TRaiseCapture* CaptureOfThisThread();

// The object thrown that the innermost handler of this thread is handling, when it is a
// primary exception of the C++ run-time; null otherwise.
void* CaughtObjectOfThisThread();

// The first-chance handler that fills the records; both are idempotent.
void InstallRaiseCapture();
void RemoveRaiseCapture();

}  // namespace tessalo
