#pragma once
// What follows each opcode of the one-byte and two-byte (0F) maps: a ModR/M byte and
// which immediates. Opcodes of the 0F 38 map all take a ModR/M byte; those of the 0F 3A
// map add a one-byte immediate.

#include <array>
#include <cstdint>

namespace tessalo::hooking {

enum TOperandFlag : uint16_t {
  kModRm = 1 << 0,
  kImm8 = 1 << 1,
  kImm16 = 1 << 2,
  kImmZ = 1 << 3,  // 4 bytes, 2 with the operand-size prefix
  kImmV = 1 << 4,  // like kImmZ, 8 bytes with REX.W (mov reg, imm64)
  kRel8 = 1 << 5,
  kRelZ = 1 << 6,     // like kImmZ in 32-bit code, always 4 bytes in 64-bit code
  kMoffs = 1 << 7,    // an address of the address size
  kFarPtr = 1 << 8,   // a segment and an offset of the operand size
  kTestImm = 1 << 9,  // F6/F7: the immediate exists only for test (register field 0 or 1)
  kPrefix = 1 << 10,
  kInvalid = 1 << 11,
  kInvalid64 = 1 << 12,  // removed from 64-bit code
};

using TOpcodeTable = std::array<uint16_t, 256>;

const TOpcodeTable& OneByteOpcodes();
const TOpcodeTable& TwoByteOpcodes();

}  // namespace tessalo::hooking
