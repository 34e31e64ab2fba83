#pragma once
// The frame of the code that threw a C++ exception, found from the state captured inside
// the platform's raise routine: the raise routine, the unwinder and the C++ run-time's
// throw are passed over by unwinding the copy of the stack taken at the raise.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tessalo {

struct TThrowSite {
  CONTEXT context{};           // the thrower's registers, stack pointer as it was at the raise
  uint64_t address = 0;        // the call that threw: the return address less the call's 5 bytes
  std::vector<uint8_t> stack;  // the copy from the thrower's stack pointer up
};

// False when no frame of ordinary code was reached.
bool FindThrowSite(const CONTEXT& raised, const std::vector<uint8_t>& stackCopy, TThrowSite& site);

}  // namespace tessalo
