#pragma once
// The five template tables, held as data, and the entries that differ in 64-bit mode.

#include <array>
#include <cstdint>
#include <string_view>

#include "crash/disasm/disasm.h"

namespace tessalo::disasm {

inline constexpr int kGroupCount = 10;
inline constexpr int kGroupSuffixCount = 4;
inline constexpr int kX87EscapeCount = 8;
inline constexpr int kX87FormCount = 72;  // 8 memory forms, then 64 register forms

using TOpcodeMap = std::array<const char*, 256>;
using TGroupRow = std::array<const char*, 8>;
using TX87Row = std::array<const char*, kX87FormCount>;

extern const TOpcodeMap kOneByteMap;
extern const TOpcodeMap kTwoByteMap;
extern const std::array<TGroupRow, kGroupCount> kGroupMap;
extern const std::array<TGroupRow, kGroupSuffixCount> kGroupSuffixes;
extern const std::array<TX87Row, kX87EscapeCount> kX87Map;

// The template of an opcode in the given mode: the 64-bit entry where one differs.
std::string_view OneByteTemplate(uint8_t opcode, TDisAsmMode mode);
std::string_view TwoByteTemplate(uint8_t opcode, TDisAsmMode mode);

}  // namespace tessalo::disasm
