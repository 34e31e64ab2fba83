/*
 * Produces stack walks of real threads by filling TStackWalkParameters and giving WalkStack a
 * fresh TProcessMemory each time, so no region cache outlives a single walk. StackTopAbove bounds
 * a stack by following the committed regions of the stack pointer's allocation upward.
 * WalkSuspendedThread suspends another thread only long enough to read its context and copy its
 * stack into a local buffer, then resumes it and walks the copy.
 */
#include "crash/stack/win32/thread_stacks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "crash/hooking/win32/code_memory.h"
#include "crash/stack/stack_walk.h"
#include "crash/stack/win32/process_memory.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

// Keeps a thread suspended for one scope.
class TThreadSuspension {
 public:
  // SuspendThread returns (DWORD)-1 on failure. The destructor undoes only a successful
  // suspension, so any early return while this object lives lets the thread run again.
  explicit TThreadSuspension(HANDLE thread)
      : thread_(thread), suspended_(SuspendThread(thread) != static_cast<DWORD>(-1)) {}
  ~TThreadSuspension() {
    if (suspended_) {
      ResumeThread(thread_);
    }
  }
  TThreadSuspension(const TThreadSuspension&) = delete;
  TThreadSuspension& operator=(const TThreadSuspension&) = delete;

  bool Suspended() const { return suspended_; }

 private:
  HANDLE thread_;
  bool suspended_;
};

}  // namespace

// When the query fails or the page is not committed, the stack pointer itself is returned, which
// leaves an empty range to walk.
uint64_t StackTopAbove(uint64_t stackPointer) {
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(reinterpret_cast<const void*>(stackPointer), &region, sizeof(region)) == 0 ||
      region.State != MEM_COMMIT) {
    return stackPointer;
  }
  const void* allocation = region.AllocationBase;
  uint64_t top = reinterpret_cast<uint64_t>(region.BaseAddress) + region.RegionSize;
  // Adds each following committed region of the same allocation. A zero size would leave top
  // unchanged and the loop would never end, so the loop stops there.
  while (VirtualQuery(reinterpret_cast<const void*>(top), &region, sizeof(region)) != 0 &&
         region.AllocationBase == allocation && region.State == MEM_COMMIT &&
         region.RegionSize != 0) {
    top += region.RegionSize;
  }
  return top;
}

void WalkContext(TFaultStackList& list, TModuleDirectory& modules, const CONTEXT& context,
                 uint32_t threadId, uint8_t running) {
  TStackWalkParameters parameters;
  parameters.startAddress = context.Rip;
  parameters.stackBegin = context.Rsp;
  parameters.stackEnd = StackTopAbove(context.Rsp);
  parameters.running = running;
  parameters.threadId = threadId;
  TProcessMemory memory;
  WalkStack(list, memory, modules, parameters);
}

void WalkStackCopy(TFaultStackList& list, TModuleDirectory& modules, uint64_t instructionAddress,
                   const std::vector<uint8_t>& copy, uint32_t threadId, uint8_t running) {
  TStackWalkParameters parameters;
  // 0 means there is no instruction address, so the parameter keeps its default.
  if (instructionAddress != 0) {
    parameters.startAddress = instructionAddress;
  }
  parameters.running = running;
  parameters.stackBegin = reinterpret_cast<uint64_t>(copy.data());
  parameters.stackEnd = parameters.stackBegin + copy.size();
  parameters.threadId = threadId;
  TProcessMemory memory;
  WalkStack(list, memory, modules, parameters);
}

bool WalkSuspendedThread(TFaultStackList& list, TModuleDirectory& modules, uint32_t threadId) {
  // A thread cannot suspend itself and still go on copying its own stack.
  if (threadId == GetCurrentThreadId()) {
    return false;
  }
  UniqueHandle thread(OpenThread(
      THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, threadId));
  if (!thread) {
    return false;
  }
  // The suspended thread may hold the heap's or the loader's lock, which the lookup
  // takes: its stack is copied while it waits and walked once it runs again.
  std::vector<uint8_t> copy(kMaxScannedStack);
  CONTEXT context{};
  size_t copied = 0;
  {
    // The suspension ends at the closing brace below, before the walk starts.
    TThreadSuspension suspension(thread.Get());
    if (!suspension.Suspended()) {
      return false;
    }
    context.ContextFlags = CONTEXT_FULL;
    if (!GetThreadContext(thread.Get(), &context)) {
      return false;
    }
    const uint64_t top = StackTopAbove(context.Rsp);
    // Takes at most kMaxScannedStack bytes, counted from the stack pointer upward, then cuts the
    // count further to what ReadableBytesAt reports.
    copied = static_cast<size_t>(std::min<uint64_t>(top - context.Rsp, copy.size()));
    copied = hooking::ReadableBytesAt(reinterpret_cast<const void*>(context.Rsp), copied);
    std::memcpy(copy.data(), reinterpret_cast<const void*>(context.Rsp), copied);
  }
  TStackWalkParameters parameters;
  parameters.startAddress = context.Rip;
  parameters.stackBegin = reinterpret_cast<uint64_t>(copy.data());
  // The walk sees only the copied bytes, at the copy's own addresses.
  parameters.stackEnd = parameters.stackBegin + copied;
  parameters.threadId = threadId;
  TProcessMemory memory;
  WalkStack(list, memory, modules, parameters);
  return true;
}

}  // namespace tessalo
