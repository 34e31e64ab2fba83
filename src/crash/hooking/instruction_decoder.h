#pragma once
// Decodes the layout of one x86 instruction: where its opcode, displacement and
// immediate lie and how long it is. Enough to step over code and to move instructions
// elsewhere; it does not name them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tessalo::hooking {

enum class TCodeMode { Bits32, Bits64 };

enum class TOpcodeMap : uint8_t {
  OneByte,      // no escape
  TwoByte,      // 0F
  ThreeByte38,  // 0F 38
  ThreeByte3A,  // 0F 3A
  Map5,         // EVEX maps of half-precision instructions
  Map6,
};

struct TDecodedInstruction {
  uint8_t length = 0;
  uint8_t opcodeOffset = 0;  // the opcode byte, after prefixes, REX, VEX and EVEX
  TOpcodeMap map = TOpcodeMap::OneByte;
  uint8_t opcode = 0;
  bool hasModRm = false;
  uint8_t modRm = 0;
  uint8_t displacementOffset = 0;
  uint8_t displacementSize = 0;  // 0, 1, 2 or 4
  uint8_t immediateOffset = 0;
  uint8_t immediateSize = 0;    // all immediate bytes, including a relative branch's
  bool relativeBranch = false;  // the immediate is a displacement from the next instruction
  bool ripRelative = false;     // the displacement is relative to the next instruction
  bool operandSizePrefix = false;
  bool addressSizePrefix = false;
};

// Nothing when the bytes are no valid instruction of the mode or the instruction would
// run past the end of the span (or past 15 bytes). Never reads outside the span.
std::optional<TDecodedInstruction> DecodeInstruction(std::span<const uint8_t> code, TCodeMode mode);

}  // namespace tessalo::hooking
