#pragma once
// Brings our instruction text and objdump's Intel syntax to one comparable form.
//
// Normalisation, applied to both texts:
// - lower case; operands split at the commas between them, blanks dropped;
// - numbers are values: our "$0F", "+$05", "-$08" and objdump's "0xf", "-0x8", "3";
//   two values match when they are equal or equal modulo 2^8, 2^16, 2^32 or 2^64 (our
//   signed "-$01" against objdump's zero-extended "0xffffffff");
// - a memory operand is its size word, segment, registers in order and displacement
//   (the sum of its numbers); objdump's "*1" scale is dropped;
// - a far address "$1234:$00005678" / "0x1234:0x5678" is a selector and an offset.
// Only objdump's text is further rewritten:
// - objdump's bare "seg:0x1234" (direct offsets) is the memory operand "seg:[$1234]",
//   and its implied "ds:" there is dropped;
// - a RIP-relative "[rip+0x10]  # 0x1017" is its target "[$1017]", as we show it; after
//   the address size prefix ("[eip+0x10]") objdump's comment still holds the 64-bit sum,
//   while the processor forms a 32-bit address, so the target is cut to 32 bits;
// - "FWORD PTR" is dropped (we show no size word for 6 bytes);
// - registers: "st" is "st(0)", "crN"/"drN"/"trN" are our "CN"/"DN"/"TN";
// - mnemonics where our spelling differs map through an alias table (condition codes in
//   their "n" forms, "int3", "fwait", "pusha"/"pushf"/"iret" without their size letter);
// - string instructions lose their operands and take the size letter of the first one
//   ("movs DWORD PTR es:[edi],DWORD PTR ds:[esi]" is "movsd"), "xlat" loses its operand.
// The size word itself is compared by the test, which knows our rule for leaving it out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessalo::disasm_test {

struct TNumber {
  bool negative = false;
  uint64_t magnitude = 0;
};

bool SameValue(const TNumber& a, const TNumber& b);

struct TNormalOperand {
  enum class TKind { word, number, memory, far } kind = TKind::word;
  std::string word;      // a register or other word
  std::string sizeWord;  // "dword" ... for memory operands
  std::string segment;
  std::vector<std::string> registers;
  std::optional<TNumber> number;  // the value, the displacement or the far offset
  TNumber selector;
};

struct TNormalInstruction {
  std::string mnemonic;
  std::vector<TNormalOperand> operands;
};

TNormalInstruction NormaliseOurs(const std::string& text);
TNormalInstruction NormaliseObjdump(const std::string& text, bool is64);

// Both sides equal except for the size word; text for a failure message when not.
std::optional<std::string> Difference(const TNormalInstruction& ours,
                                      const TNormalInstruction& theirs);

std::string Describe(const TNormalInstruction& instruction);

}  // namespace tessalo::disasm_test
