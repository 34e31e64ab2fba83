#pragma once
// The two stacks of a block, taken when it is allocated: a raw copy of the caller's
// stack slots and the return addresses along the frame-pointer chain. Neither looks up
// a symbol; the report makes sense of both at the end.

#include <cstdint>

#include "crash/leaks/leak_block.h"

namespace tessalo::leaks {

// returnSlot: the stack slot that holds the return address into the allocating code;
// framePointer: the frame of the allocation function, whose saved frame pointer starts
// the chain.
void CaptureStacks(TBlockHeader& header, const uint64_t* returnSlot, const uint64_t* framePointer);

}  // namespace tessalo::leaks
