/*
 * Measures single instructions and whole routines by decoding one instruction after another. Any
 * byte the decoder rejects is stepped over as a single byte.
 */
#include "crash/hooking/instruction_length.h"

namespace tessalo::hooking {

TInstructionLength InstructionLength(std::span<const uint8_t> code, TCodeMode mode) {
  auto instruction = DecodeInstruction(code, mode);
  if (!instruction) {
    return {};
  }
  return {instruction->length, true};
}

size_t RoutineLength(std::span<const uint8_t> code, TCodeMode mode) {
  size_t position = 0;
  while (position < code.size()) {
    auto instruction = DecodeInstruction(code.subspan(position), mode);
    if (!instruction) {
      // Counting an undecodable byte as one keeps the scan moving, so it always ends by the end of
      // the span.
      ++position;
      continue;
    }
    position += instruction->length;
    // The position already includes this instruction, so the returned length covers it.
    if (instruction->map == TOpcodeMap::OneByte && instruction->opcode >= 0xC2 &&
        instruction->opcode <= 0xCB) {
      break;
    }
  }
  return position;
}

}  // namespace tessalo::hooking
