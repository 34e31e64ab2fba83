#pragma once
// Walks of real threads: the stack of a captured context, and the current stack of
// another thread of the process, read while that thread is suspended.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "crash/modules/module_directory.h"
#include "crash/stack/fault_stack_list.h"

namespace tessalo {

// One past the top of the stack that holds the stack pointer: the end of the committed
// memory of its allocation above it.
uint64_t StackTopAbove(uint64_t stackPointer);

// The report's walk of a context captured in a thread: the context's instruction
// address first, then the stack from the context's stack pointer to the stack's top.
void WalkContext(TFaultStackList& list, TModuleDirectory& modules, const CONTEXT& context,
                 uint32_t threadId, uint8_t running = 1);

// The same walk over a copy of a stack taken earlier: `copy` holds the stack from the
// captured stack pointer up, which may no longer hold those frames.
void WalkStackCopy(TFaultStackList& list, TModuleDirectory& modules, uint64_t instructionAddress,
                   const std::vector<uint8_t>& copy, uint32_t threadId, uint8_t running = 1);

// Suspends the thread, reads its full context, walks it and lets it run again. False,
// adding nothing, when the thread cannot be opened, suspended or read (or is the caller).
bool WalkSuspendedThread(TFaultStackList& list, TModuleDirectory& modules, uint32_t threadId);

}  // namespace tessalo
