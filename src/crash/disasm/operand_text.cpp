/*
 * Builds the small texts that operands are made of: upper-case hex numbers, signed hex
 * displacements, general and segment register names, and size letters and size words.
 */
#include "crash/disasm/operand_text.h"

namespace tessalo::disasm {
namespace {

// The register names are spelled from these letters.
constexpr std::string_view kByteLetters = "acdb";
// A byte register name is kByteLetters[index & 3] followed by kByteHalves[index >> 2], so 0-3 give
// al, cl, dl and bl, and 4-7 give ah, ch, dh and bh.
constexpr std::string_view kByteHalves = "lh";
// A word register name is kWordLetters[index] followed by kWordEndings[index >> 1], giving ax, cx,
// dx, bx, sp, bp, si and di for 0-7.
constexpr std::string_view kWordLetters = "acdbsbsd";
constexpr std::string_view kWordEndings = "xxpi";
constexpr std::string_view kRexByteNames[] = {"spl", "bpl", "sil", "dil"};

}  // namespace

// Digits are prepended from the lowest nibble up, and the do-while makes zero print as "0"; zeros
// are then padded on the left, so Hex(0x1F, 4) gives "001F".
std::string Hex(uint64_t value, int minDigits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < minDigits) {
    text.insert(0, minDigits - text.size(), '0');
  }
  return text;
}

std::string SignedHex(int64_t value, int bytes) {
  // Negating in unsigned arithmetic gives the magnitude even for the most negative int64_t, which
  // has no positive counterpart.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
  return (value < 0 ? "-$" : "+$") + Hex(magnitude, 2 * bytes);
}

std::string RegisterName(int index, int size, bool withRex) {
  // Only the low four bits count; 8-15 are named r8 to r15, with a b, w or d suffix, and sizes
  // other than 1, 2 and 4 get the bare name.
  index &= 15;
  if (index >= 8) {
    std::string name = "r" + std::to_string(index);
    switch (size) {
      case 1:
        return name + "b";
      case 2:
        return name + "w";
      case 4:
        return name + "d";
      default:
        return name;
    }
  }
  if (size == 1) {
    if (withRex && index >= 4) {
      return std::string(kRexByteNames[index - 4]);
    }
    // For example, index 5 gives 'c' and 'h', which is "ch".
    return {kByteLetters[index & 3], kByteHalves[index >> 2]};
  }
  // For example, index 6 gives "si", which becomes "esi" for size 4 and "rsi" for size 8.
  std::string name{kWordLetters[index], kWordEndings[index >> 1]};
  if (size == 4) {
    return "e" + name;
  }
  if (size == 8) {
    return "r" + name;
  }
  return name;
}

std::string_view SegmentRegisterName(int index) {
  static constexpr std::string_view kNames[] = {"es", "cs", "ss", "ds", "fs", "gs"};
  return index >= 0 && index < 6 ? kNames[index] : std::string_view();
}

std::string_view SizeLetter(int size) {
  switch (size) {
    case 1:
      return "b";
    case 2:
      return "w";
    case 4:
      return "d";
    case 8:
      return "q";
    case 16:
      return "o";
    default:
      return "";
  }
}

std::string_view SizeWord(int size) {
  switch (size) {
    case 1:
      return "byte ptr ";
    case 2:
      return "word ptr ";
    case 4:
      return "dword ptr ";
    case 8:
      return "qword ptr ";
    case 10:
      return "tbyte ptr ";
    default:
      return "";
  }
}

}  // namespace tessalo::disasm
