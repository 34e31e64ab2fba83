#pragma once
// The call instructions that mark a stack value as a return address: the instruction must
// end exactly at the value. Only the forms compilers use for calls are recognised, so
// that stray values that merely point into code are rarely taken for return addresses.

#include <cstdint>
#include <optional>
#include <span>

#include "crash/hooking/instruction_decoder.h"

namespace tessalo {

enum class TCallKind : uint8_t {
  Direct,         // E8 rel32: the target is known
  Register,       // call reg, call [reg], call [reg + offset], call [rsp + offset]
  MemoryPointer,  // call [absolute] (32-bit) or call [rip + disp32] (64-bit): via a pointer
};

struct TCallForm {
  TCallKind kind = TCallKind::Register;
  uint8_t length = 0;  // the call starts this many bytes before the return address
  // Direct: the target; MemoryPointer: where the called pointer lies.
  uint64_t target = 0;
};

// How many bytes before a candidate return address RecognizeCall looks at.
inline constexpr size_t kCallWindow32 = 7;
inline constexpr size_t kCallWindow64 = 8;

inline size_t CallWindow(hooking::TCodeMode mode) {
  return mode == hooking::TCodeMode::Bits64 ? kCallWindow64 : kCallWindow32;
}

// before: the CallWindow(mode) bytes that end at returnAddress. The first form of the
// list that ends there wins; Direct and MemoryPointer forms still need their target or
// pointer to be readable, which the caller checks.
std::optional<TCallForm> RecognizeCall(std::span<const uint8_t> before, uint64_t returnAddress,
                                       hooking::TCodeMode mode);

}  // namespace tessalo
