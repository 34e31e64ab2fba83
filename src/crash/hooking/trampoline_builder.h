#pragma once
// Moves the first instructions of a routine into a trampoline that behaves like the
// routine did: relative branches and RIP-relative operands are aimed at their old
// targets, and a jump leads back to the rest of the routine.
//
// Layout: the moved instructions, the jump back, then one jump per branch that cannot
// reach its target from the trampoline directly (short jumps always, 32-bit ones when the
// target is out of reach).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "crash/hooking/instruction_decoder.h"

namespace tessalo::hooking {

// No trampoline is larger, whatever the routine holds.
inline constexpr size_t kMaxTrampolineSize = 512;

struct TTrampolineRequest {
  std::span<const uint8_t> code;  // the routine's first bytes, as many as are readable
  uint64_t routineAddress = 0;
  uint64_t trampolineAddress = 0;
  size_t bytesToCover = 5;  // the size of the jump that will replace them
  TCodeMode mode = TCodeMode::Bits64;
};

struct TTrampoline {
  size_t coveredLength = 0;   // whole instructions, at least bytesToCover
  std::vector<uint8_t> code;  // to be placed at trampolineAddress
};

// Nothing when the routine cannot be moved: undecodable bytes, a routine that ends
// before bytesToCover bytes (other than in padding), a branch into the middle of a moved
// instruction, or an operand that cannot reach its target from the trampoline.
std::optional<TTrampoline> BuildTrampoline(const TTrampolineRequest& request);

}  // namespace tessalo::hooking
