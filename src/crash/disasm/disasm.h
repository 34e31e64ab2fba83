#pragma once
// Table-driven x86 disassembler for the assembler listing of a bug report: one
// instruction at a time, Intel operand order, with hooks that let the report name
// addresses and preview strings.

#include <cstdint>
#include <span>
#include <string>

namespace tessalo {

enum class TDisAsmMode : uint8_t {
  k32,  // 32-bit protected mode, with the 16-bit operand and address size prefixes
  k64,  // 64-bit mode: REX prefixes, 64-bit registers, RIP-relative operands
};

// Hooks may replace (or, for immediates, extend) the operand text they are given;
// what they write is not expanded again. Each gets the disassembler's userValue.

// Relative jump and call operands. target is the absolute destination.
using TDisAsmJumpHook = void (*)(void* user, uint64_t instructionAddress, uint64_t target,
                                 std::string& text);
// 32-bit displacements and absolute addresses inside memory operands; in 64-bit
// mode also the absolute target of a RIP-relative operand.
using TDisAsmAddressHook = void (*)(void* user, uint64_t value, std::string& text);
// The direct memory offset of the accumulator moves A0-A3; text is the whole operand.
using TDisAsmMemoryOffsetHook = void (*)(void* user, int operandSize, uint64_t offset,
                                         std::string& text);
// Immediate operands. size is the operand's size in bytes, value the immediate
// extended to 64 bits, signExtended 1 for the sign-extended ("+$"/"-$") form.
using TDisAsmImmediateHook = void (*)(void* user, int size, uint64_t value, std::string& text,
                                      int signExtended);

struct TDisAsm {
  TDisAsmJumpHook onJumpTarget = nullptr;
  TDisAsmJumpHook onCallTarget = nullptr;
  TDisAsmAddressHook onAddressValue = nullptr;
  TDisAsmMemoryOffsetHook onMemoryOffset = nullptr;
  TDisAsmImmediateHook onImmediate = nullptr;
  void* userValue = nullptr;
  TDisAsmMode mode = TDisAsmMode::k32;
};

struct TDisAsmLine {
  std::string text;
  int length = 0;  // bytes taken by the instruction
};

// Disassembles the instruction that starts at bytes[0], which lies at address.
// Never reads beyond bytes (nor beyond 15 bytes, the longest instruction): an
// instruction cut short is shown as data of all the bytes there are. Empty bytes
// give an empty text of length 0.
TDisAsmLine Disassemble(const TDisAsm& disAsm, uint64_t address, std::span<const uint8_t> bytes);

}  // namespace tessalo
