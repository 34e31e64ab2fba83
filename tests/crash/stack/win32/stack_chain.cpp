/*
 * Builds known call chains for the stack-walk tests. ChainThread runs ChainLeftover, then
 * ChainOuter and ChainMiddle, which picks ChainRaise, ChainThroughStub or ChainInner from the
 * TChainRun flags. The innermost routine captures a context and gives it to the probe.
 * DeepRecursion stacks many large frames, and RunThread runs such a routine to its end.
 */
#include "stack_chain.h"

#include <cstdint>
#include <cstring>

#include "framework/handles.h"

namespace tessalo::test {
namespace {

// Holds the return address that RecordReturn last saw, which ChainMiddle then copies into its own
// frame.
volatile uint64_t gLeftoverReturn = 0;

extern "C" __attribute__((noinline)) void RecordReturn() {
  gLeftoverReturn = reinterpret_cast<uint64_t>(__builtin_return_address(0));
}

}  // namespace

extern "C" {

void ChainLeftover() {
  RecordReturn();
}

void ChainInner(const TChainRun& run) {
  CONTEXT context;
  RtlCaptureContext(&context);
  run.probe(context);
}

BOOL CALLBACK ChainResourceType(HMODULE, LPWSTR, LONG_PTR run) {
  CONTEXT context;
  RtlCaptureContext(&context);
  reinterpret_cast<const TChainRun*>(run)->probe(context);
  return FALSE;  // one resource type is enough
}

void ChainRaise(const TChainRun&) {
  RaiseException(kChainException, 0, 0, nullptr);
}

void ChainMiddle(const TChainRun& run) {
  // Copying the value into a volatile local leaves a return address into ChainLeftover in this
  // frame, between real frames.
  volatile uint64_t stale = gLeftoverReturn;
  if (run.raise) {
    ChainRaise(run);
  } else if (run.throughStub) {
    ChainThroughStub(&run);
  } else {
    ChainInner(run);
  }
  (void)stale;
}

void ChainOuter(const TChainRun& run) {
  ChainMiddle(run);
}

DWORD WINAPI ChainThread(void* run) {
  // Must run before ChainOuter so that gLeftoverReturn already points into ChainLeftover when
  // ChainMiddle reads it.
  ChainLeftover();
  ChainOuter(*static_cast<const TChainRun*>(run));
  return 0;
}

void DeepRecursion(int depth, const TDeepProbe& probe) {
  volatile char room[1000];
  std::memset(const_cast<char*>(room), 0, sizeof(room));
  if (depth > 0) {
    DeepRecursion(depth - 1, probe);
  } else {
    probe();
  }
  // Writing room after the recursive call keeps each level's buffer in use until that call
  // returns.
  room[0] = 1;
}

DWORD WINAPI DeepThread(void* probe) {
  DeepRecursion(200, *static_cast<const TDeepProbe*>(probe));
  return 0;
}

}  // extern "C"

void RunThread(LPTHREAD_START_ROUTINE routine, const void* parameter) {
  // If the thread cannot be created, nothing is waited for and the routine never runs.
  UniqueHandle thread(CreateThread(nullptr, 0, routine, const_cast<void*>(parameter), 0, nullptr));
  if (thread) {
    WaitForSingleObject(thread.Get(), INFINITE);
  }
}

}  // namespace tessalo::test
