#pragma once
// Leak detection in this process: the allocation functions of every module that links
// it go through Allocate and Release. It starts before the program's other static
// objects, from the switches in the module's embedded reporter data, and reports the
// blocks still allocated after the program's last static destructor.

#include <cstddef>
#include <cstdint>

#include "crash/leaks/allocated_blocks.h"

namespace tessalo::leaks {

// Null when out of memory. alignment is a power of two, at least 16. frame: the frame of
// the allocation function the program called; its return slot and frame chain are the
// block's stacks.
void* Allocate(size_t size, size_t alignment, const uint64_t* frame);

// Raises EMultiFree for a block freed twice and EMemoryOverrun for one whose footer
// was overwritten, when the switches ask for it; a block that the wrapper did not make
// is passed to the allocator unchanged.
void Release(void* user, size_t alignment);

bool DetectionOn();
uint8_t LeakFlags();

// The blocks this process has allocated and not yet freed.
TAllocatedBlocks& AllocatedBlocks();

// The switches from this module's data; run once before other static objects. A
// second module of the process that finds the shared manager uses it instead of its
// own. Exposed for tests that start a second manager in one process.
void StartLeakDetection();

// The report of what is still allocated, made by the module that owns the manager.
void FinishLeakDetection();

}  // namespace tessalo::leaks
