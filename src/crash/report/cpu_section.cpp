/*
 * Formats the CPU section: each register as "NAME: value" in a left and a right column, then a
 * stack dump beside a code dump. RegisterText gives the register entries and DumpLines the dump
 * lines. The dash lines are sized from kDigits so that they match those widths.
 */
#include "crash/report/cpu_section.h"

#include <cstring>

#include "crash/report/report_formats.h"

namespace tessalo {
namespace {

constexpr int kDigits = 16;

// Left and right column; RIP stands alone in the last row.
constexpr TRegister kLeft[] = {rgRax, rgRbx, rgRcx, rgRdx, rgRsi, rgRdi, rgRbp, rgRsp, rgRip};
constexpr TRegister kRight[] = {rgR8, rgR9, rgR10, rgR11, rgR12, rgR13, rgR14, rgR15};
// Indexed by TRegister, so the order must match the enum; the two-character names carry a trailing
// space so that every name is three characters wide.
constexpr const char* kNames[rgCount] = {"RAX", "RBX", "RCX", "RDX", "RSI", "RDI",
                                         "RBP", "RSP", "R8 ", "R9 ", "R10", "R11",
                                         "R12", "R13", "R14", "R15", "RIP"};

std::string RegisterText(const TCpuState& cpu, TRegister reg) {
  std::string text = std::string(kNames[reg]) + ": ";
  return text + (cpu.captured ? HexText(cpu.registers[reg], kDigits)
                              : "????" + std::string(kDigits - 4, ' '));
}

std::string DumpLines(const TCpuState& cpu) {
  // Both dumps are dropped together when either buffer is shorter than its 16 lines need.
  if (cpu.stackBytes.size() < kStackDumpBytes || cpu.codeBytes.size() < kCodeDumpBytes) {
    return {};
  }
  std::string text;
  for (size_t line = 0; line < kDumpLines; ++line) {
    uint64_t slot = 0;
    std::memcpy(&slot, &cpu.stackBytes[line * 8], 8);  // little-endian like the target
    // Line n shows the stack slot at RSP + 8n beside the 16 code bytes at the exception address +
    // 16n, first as hex and then as characters, with bytes outside 32..126 shown as '.'.
    text += HexText(cpu.registers[rgRsp] + line * 8, kDigits) + ": " + HexText(slot, kDigits);
    text += "   " + HexText(cpu.exceptionAddress + line * 16, kDigits) + ": ";
    const uint8_t* bytes = &cpu.codeBytes[line * 16];
    for (size_t i = 0; i < 16; ++i) {
      text += HexText(bytes[i], 2) + " ";
    }
    text += ' ';
    for (size_t i = 0; i < 16; ++i) {
      text += bytes[i] < 32 || bytes[i] > 126 ? '.' : static_cast<char>(bytes[i]);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

std::string CpuSection(const TCpuState& cpu, const TCustomizedTexts& texts) {
  const std::string rowGap = "   ";
  // One register entry is 3 name characters, ": " and 16 digits, 21 in all; two entries and the
  // gap make 45.
  const size_t registerRow = 2 * (5 + kDigits) + rowGap.size();
  std::string text = texts[141] + ":\r\n" + std::string(registerRow, '-') + "\r\n";
  for (size_t row = 0; row < std::size(kLeft); ++row) {
    text += RegisterText(cpu, kLeft[row]);
    if (row < std::size(kRight)) {
      text += rowGap + RegisterText(cpu, kRight[row]);
    }
    text += "\r\n";
  }
  // The stack column holds "address: value" and the gap before the dump.
  const size_t stackColumn = 2 * kDigits + 2 + rowGap.size();
  std::string stackTitle = texts[142] + ":";
  stackTitle.resize(std::max(stackTitle.size(), stackColumn), ' ');
  text += "\r\n" + stackTitle + texts[143] + ":\r\n";
  // The dump's dash line covers the address, ": ", 16 bytes at three characters each (48), one
  // space and the 16 characters.
  text += std::string(2 * kDigits + 2, '-') + rowGap + std::string(kDigits + 2 + 48 + 1 + 16, '-');
  text += "\r\n" + DumpLines(cpu);
  return text;
}

}  // namespace tessalo
