#pragma once
// Routines redirected by overwriting their first bytes with a jump, each with a
// trampoline through which the routine can still be called as before.
//
// On x86-64 the jump at the routine is a 5-byte relative jump to a relay in a block
// allocated within reach of the routine; when no such block can be had, a 14-byte
// absolute jump to the new routine, with the trampoline anywhere.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "crash/hooking/win32/executable_block.h"

namespace tessalo::hooking {

struct TPatchedRoutine {
  const void* requested = nullptr;  // what the caller named, perhaps an import jump stub
  void* routine = nullptr;          // the code that was overwritten
  void* trampoline = nullptr;
  size_t trampolineSize = 0;
  std::vector<uint8_t> savedBytes;  // the overwritten instructions, whole
  TExecutableBlock block;           // relay and trampoline
};

// The routine an import jump stub (FF 25, relative to the next instruction on x86-64)
// leads to; the routine itself when it is no such stub or the slot cannot be read.
const void* ResolveJumpStub(const void* routine);

// Routine and import patching happen while no other thread runs; not synchronised.
class TPatchedRoutines {
 public:
  TPatchedRoutines() = default;
  TPatchedRoutines(const TPatchedRoutines&) = delete;
  TPatchedRoutines& operator=(const TPatchedRoutines&) = delete;
  ~TPatchedRoutines();

  // The trampoline; the existing one when the routine is already redirected. Raises
  // EProcNull for a null routine and EHookingError when it cannot be redirected.
  void* Hook(const void* routine, const void* newRoutine, const std::string& name);
  // By the routine (or the stub that was named) or by its trampoline; false when not
  // redirected here or when its bytes could not be written back.
  bool Unhook(const void* routineOrTrampoline);
  // Last redirected first.
  void UnhookAll();

  const std::vector<TPatchedRoutine>& Routines() const { return routines_; }

 private:
  std::vector<TPatchedRoutine> routines_;
};

}  // namespace tessalo::hooking
