/*
 * Measures how many bytes of code a routine at an address spans within a loaded image. 32-bit code
 * goes to the hooking length routine. For 64-bit code, the function table's extent is used when
 * one covers the address. Otherwise the code is decoded up to the first of four one-byte opcodes,
 * but never past the next routine's start or kLongestRoutine.
 */
#include "crash/modules/routine_code_size.h"

#include <algorithm>

#include "crash/hooking/instruction_length.h"

namespace tessalo {

using hooking::TCodeMode;

size_t LengthToReturn(std::span<const uint8_t> code, bool bits64) {
  const TCodeMode mode = bits64 ? TCodeMode::Bits64 : TCodeMode::Bits32;
  size_t position = 0;
  while (position < code.size()) {
    auto instruction = hooking::DecodeInstruction(code.subspan(position), mode);
    if (!instruction) {
      // Bytes that do not decode are passed over one at a time.
      ++position;
      continue;
    }
    position += instruction->length;
    const uint8_t opcode = instruction->opcode;
    if (instruction->map == hooking::TOpcodeMap::OneByte &&
        (opcode == 0xC2 || opcode == 0xC3 || opcode == 0xCA || opcode == 0xCB)) {
      break;
    }
  }
  // When no stop opcode is found, the result is the whole span scanned.
  return position;
}

uint32_t RoutineCodeSize(std::span<const uint8_t> image, uint64_t base, bool bits64,
                         const std::vector<dbg::TRuntimeFunction>& functionTable,
                         uint64_t address) {
  // An address outside the mapped image gives 0.
  if (address < base || address - base >= image.size()) {
    return 0;
  }
  const auto rva = static_cast<uint32_t>(address - base);
  uint32_t limit = std::min<uint32_t>(kLongestRoutine, static_cast<uint32_t>(image.size() - rva));
  if (!bits64) {
    return static_cast<uint32_t>(
        hooking::RoutineLength(image.subspan(rva, limit), TCodeMode::Bits32));
  }
  if (auto extent = dbg::RoutineExtentAt(functionTable, rva)) {
    // The size counts from the given address to the extent's end, not from the routine's start.
    return extent->end - rva;
  }
  if (auto next = dbg::NextRoutineBegin(functionTable, rva)) {
    // For example, with rva 0x1000 and the next routine at 0x1040, at most 0x40 bytes are scanned.
    limit = std::min(limit, *next - rva);
  }
  return static_cast<uint32_t>(LengthToReturn(image.subspan(rva, limit), true));
}

}  // namespace tessalo
