#pragma once
// The small texts that operands are made of: hex numbers and register names.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessalo::disasm {

// Upper-case hex, at least minDigits digits.
std::string Hex(uint64_t value, int minDigits);

// "+$" or "-$" and the magnitude in 2 hex digits per byte.
std::string SignedHex(int64_t value, int bytes);

// A general register 0-15 of size 1, 2, 4 or 8. withRex gives spl, bpl, sil and dil
// instead of ah, ch, dh and bh.
std::string RegisterName(int index, int size, bool withRex);

// es, cs, ss, ds, fs, gs for 0-5; nothing above.
std::string_view SegmentRegisterName(int index);

// "b", "w", "d", "q" and "o" for 1, 2, 4, 8 and 16 bytes.
std::string_view SizeLetter(int size);

// "byte ptr " ... "tbyte ptr " for 1, 2, 4, 8 and 10 bytes; nothing otherwise.
std::string_view SizeWord(int size);

}  // namespace tessalo::disasm
