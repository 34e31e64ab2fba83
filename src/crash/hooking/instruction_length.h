#pragma once
// Instruction and routine lengths over a byte span; the span is the limit, nothing past
// it is read.

#include <cstddef>
#include <cstdint>
#include <span>

#include "crash/hooking/instruction_decoder.h"

namespace tessalo::hooking {

struct TInstructionLength {
  size_t length = 1;  // 1 when the bytes could not be decoded: callers step one byte
  bool decoded = false;
};

TInstructionLength InstructionLength(std::span<const uint8_t> code, TCodeMode mode);

// Bytes up to and including the first instruction whose one-byte opcode lies in C2-CB
// (the returns, and the other opcodes of that row as the reporter always counted them);
// undecodable bytes count as one. The whole span when no such instruction is met.
size_t RoutineLength(std::span<const uint8_t> code, TCodeMode mode);

}  // namespace tessalo::hooking
