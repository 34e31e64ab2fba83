#include "crash/leaks/win32/block_stacks.h"

#include <windows.h>

#include <cstring>

namespace tessalo::leaks {

void CaptureStacks(TBlockHeader& header, const uint64_t* returnSlot, const uint64_t* framePointer) {
  // The thread block starts with the NT_TIB, which names the stack's top.
  const auto stackTop =
      reinterpret_cast<uintptr_t>(reinterpret_cast<const NT_TIB*>(NtCurrentTeb())->StackBase);
  const auto first = reinterpret_cast<uintptr_t>(returnSlot);
  size_t slots = first < stackTop ? (stackTop - first) / sizeof(uint64_t) : 0;
  if (slots > kStackSlots) {
    slots = kStackSlots;
  }
  std::memcpy(header.firstStack, returnSlot, slots * sizeof(uint64_t));
  std::memset(header.firstStack + slots, 0, (kStackSlots - slots) * sizeof(uint64_t));

  // The chain is followed while each frame lies above the last and below the top, so
  // a frame pointer register that holds data in code built without frames ends it.
  size_t count = 0;
  header.secondStack[count++] = *returnSlot;
  auto frame = reinterpret_cast<uintptr_t>(framePointer);
  while (count < kStackSlots) {
    const uintptr_t next = *reinterpret_cast<const uintptr_t*>(frame);
    if (next <= frame || next + 2 * sizeof(uint64_t) > stackTop || (next & 7) != 0) {
      break;
    }
    frame = next;
    const uint64_t returnAddress = reinterpret_cast<const uint64_t*>(frame)[1];
    if (returnAddress == 0) {
      break;
    }
    header.secondStack[count++] = returnAddress;
  }
  std::memset(header.secondStack + count, 0, (kStackSlots - count) * sizeof(uint64_t));
}

}  // namespace tessalo::leaks
