#pragma once
// The jumps that redirect code: E9 with a 32-bit displacement, and on x86-64 the
// absolute forms through an 8-byte address that follows the instruction.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "crash/hooking/instruction_decoder.h"

namespace tessalo::hooking {

inline constexpr size_t kRelativeJumpSize = 5;
inline constexpr size_t kAbsoluteJumpSize = 14;  // FF 25 00000000, then the target
inline constexpr size_t kAbsoluteCallSize = 16;  // FF 15 02000000, EB 08, then the target

// Whether code at one address reaches another with a 32-bit displacement, with room to
// spare so that any place inside a small block counts the same. Always in 32-bit code.
bool IsNear(uint64_t from, uint64_t to, TCodeMode mode);

// The displacement from the end of an instruction to a target; nothing when it does not
// fit in 32 bits (it wraps in 32-bit code).
std::optional<int32_t> Displacement32(uint64_t instructionEnd, uint64_t target, TCodeMode mode);

// Nothing when the target is out of reach.
std::optional<std::array<uint8_t, kRelativeJumpSize>> RelativeJump(uint64_t address,
                                                                   uint64_t target, TCodeMode mode);
std::array<uint8_t, kAbsoluteJumpSize> AbsoluteJump(uint64_t target);
std::array<uint8_t, kAbsoluteCallSize> AbsoluteCall(uint64_t target);

void StoreLittleEndian(uint8_t* destination, uint64_t value, size_t size);
int64_t LoadSignedLittleEndian(const uint8_t* source, size_t size);

}  // namespace tessalo::hooking
