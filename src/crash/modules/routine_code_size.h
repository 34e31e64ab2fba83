#pragma once
// How long the code of a routine is, measured in the module's loaded image: what the
// search of exported routines takes as a routine's extent.

#include <cstdint>
#include <span>
#include <vector>

#include "crash/debuginfo/pe/function_table.h"

namespace tessalo {

// No routine is measured beyond this many bytes.
inline constexpr uint32_t kLongestRoutine = 64 * 1024;

// Bytes from address on that belong to the routine there. In 64-bit code the function
// table gives the extent; a routine without an entry (a leaf) ends at its first return
// (C2, C3, CA, CB) and never runs into the next entry. 32-bit code ends at the first
// opcode of C2-CB. 0 for an address outside the image.
uint32_t RoutineCodeSize(std::span<const uint8_t> image, uint64_t base, bool bits64,
                         const std::vector<dbg::TRuntimeFunction>& functionTable, uint64_t address);

// Bytes up to and including the first return instruction; undecodable bytes count as
// one. The whole span when there is none.
size_t LengthToReturn(std::span<const uint8_t> code, bool bits64);

}  // namespace tessalo
