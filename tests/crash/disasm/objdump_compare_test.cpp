// Every kind of template against binutils' objdump (Intel syntax), run at test time on
// each row's bytes. The normalisation is described in objdump_normaliser.h.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crash/disasm/disasm.h"
#include "hex_bytes.h"
#include "objdump_normaliser.h"

namespace tessalo::disasm_test {
namespace {

struct TObjdumpLine {
  std::string text;
  int length = 0;
};

// The first instruction objdump finds in the bytes, placed at address.
TObjdumpLine RunObjdump(TDisAsmMode mode, const std::vector<uint8_t>& bytes, uint64_t address) {
  char path[] = "/tmp/disasm_rowXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    return {};
  }
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    close(fd);
    return {};
  }
  close(fd);
  char vma[32];
  std::snprintf(vma, sizeof vma, "0x%llx", static_cast<unsigned long long>(address));
  std::string command = std::string(OBJDUMP_PROGRAM) + " --insn-width=16 -D -b binary -m " +
                        (mode == TDisAsmMode::k64 ? "i386:x86-64" : "i386") +
                        " -M intel --adjust-vma=" + vma + " " + path;
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
    output += buffer;
  }
  if (pipe) {
    pclose(pipe);
  }
  std::remove(path);
  // "    1000:\t8b 45 f8 \tmov    eax,DWORD PTR [ebp-0x8]"
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    size_t firstTab = line.find('\t');
    size_t secondTab = firstTab == std::string::npos ? firstTab : line.find('\t', firstTab + 1);
    if (secondTab == std::string::npos || line.find(':') > firstTab) {
      continue;
    }
    std::istringstream hexBytes(line.substr(firstTab + 1, secondTab - firstTab - 1));
    TObjdumpLine result;
    std::string pair;
    while (hexBytes >> pair) {
      ++result.length;
    }
    result.text = line.substr(secondTab + 1);
    return result;
  }
  return {};
}

void WriteTarget(void*, uint64_t, uint64_t target, std::string& text) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "$%llX", static_cast<unsigned long long>(target));
  text = buffer;
}

struct TRow {
  const char* hex;
};

void CompareRows(TDisAsmMode mode, uint64_t address, const std::vector<TRow>& rows) {
  TDisAsm disAsm;
  disAsm.mode = mode;
  // Both sides then show absolute targets.
  disAsm.onJumpTarget = WriteTarget;
  disAsm.onCallTarget = WriteTarget;
  for (const TRow& row : rows) {
    std::vector<uint8_t> bytes = test::HexBytes(row.hex);
    TDisAsmLine ours = Disassemble(disAsm, address, bytes);
    TObjdumpLine theirs = RunObjdump(mode, bytes, address);
    SCOPED_TRACE(std::string(row.hex) + "\n  ours:    " + ours.text +
                 "\n  objdump: " + theirs.text);
    ASSERT_FALSE(theirs.text.empty()) << "objdump gave no instruction";
    if (theirs.text.starts_with("(bad)")) {
      EXPECT_TRUE(ours.text.starts_with("DB      $")) << "an undefined opcode is shown as data";
      continue;
    }
    EXPECT_EQ(ours.length, theirs.length);
    std::optional<std::string> difference = Difference(
        NormaliseOurs(ours.text), NormaliseObjdump(theirs.text, mode == TDisAsmMode::k64));
    EXPECT_FALSE(difference.has_value()) << difference.value_or("");
  }
}

// clang-format off
const std::vector<TRow> kRows32 = {
    // One-byte map: ALU forms, every mod and the scale-index byte.
    {"00 C8"}, {"01 08"}, {"02 4C 24 08"}, {"03 84 8B 00 01 00 00"}, {"04 7F"},
    {"05 78 56 34 12"}, {"0C 01"}, {"13 45 F8"}, {"1B C1"}, {"21 C8"},
    {"2B 05 00 10 40 00"}, {"33 C0"}, {"3B 44 24 04"}, {"3C 05"}, {"29 84 24 00 FF FF FF"},
    {"06"}, {"07"}, {"0E"}, {"16"}, {"17"}, {"1E"}, {"1F"}, {"27"}, {"2F"}, {"37"}, {"3F"},
    // Registers named by "@e".
    {"40"}, {"47"}, {"4B"}, {"50"}, {"55"}, {"5F"}, {"58"}, {"66 50"}, {"66 4F"},
    {"60"}, {"61"}, {"66 60"}, {"62 01"}, {"66 62 01"}, {"63 C8"},
    {"68 78 56 34 12"}, {"69 C1 10 27 00 00"}, {"6A FF"}, {"6A 7F"}, {"6B C0 FF"},
    {"6C"}, {"6D"}, {"66 6D"}, {"6E"}, {"6F"},
    // Conditional jumps.
    {"70 05"}, {"71 05"}, {"72 05"}, {"73 05"}, {"74 05"}, {"75 05"}, {"76 05"}, {"77 05"},
    {"78 05"}, {"79 05"}, {"7A 05"}, {"7B 05"}, {"7C 05"}, {"7D 05"}, {"7E 05"}, {"7F FE"},
    // Group 80-83 and the moves.
    {"80 C1 05"}, {"80 38 05"}, {"81 38 78 56 34 12"}, {"81 C4 00 01 00 00"}, {"82 C0 05"},
    {"83 EC 10"}, {"83 7D 08 FF"}, {"83 60 04 F0"}, {"83 48 04 01"}, {"83 50 04 01"},
    {"83 58 04 01"}, {"83 70 04 01"},
    {"84 C0"}, {"85 C9"}, {"86 C1"}, {"87 08"}, {"88 45 FF"}, {"89 45 FC"}, {"8A 00"},
    {"8B 45 F8"}, {"8C D8"}, {"8C 18"}, {"8E D8"}, {"8E 18"}, {"8C E0"}, {"8D 44 88 04"},
    {"8D 04 85 00 10 40 00"}, {"8D 04 24"}, {"8D 45 00"}, {"8F 00"},
    {"90"}, {"91"}, {"97"}, {"98"}, {"66 98"}, {"99"}, {"66 99"},
    {"9A 78 56 34 12 34 12"}, {"9B"}, {"9C"}, {"9D"}, {"66 9C"}, {"9E"}, {"9F"},
    // Direct memory offsets.
    {"A0 00 10 40 00"}, {"A1 00 10 40 00"}, {"A2 00 10 40 00"}, {"A3 00 10 40 00"},
    {"66 A1 00 10 40 00"}, {"64 A1 00 00 00 00"},
    // String instructions and their size letters.
    {"A4"}, {"A5"}, {"66 A5"}, {"A6"}, {"A7"}, {"AA"}, {"AB"}, {"66 AB"}, {"AC"}, {"AD"},
    {"AE"}, {"AF"}, {"A8 01"}, {"A9 00 01 00 00"},
    {"B0 01"}, {"B4 01"}, {"B7 01"}, {"B8 78 56 34 12"}, {"BF 01 00 00 00"}, {"66 BB 34 12"},
    // Shift group.
    {"C0 E0 04"}, {"C1 F8 02"}, {"C1 C0 03"}, {"C1 C8 03"}, {"C1 D0 01"}, {"C1 D8 01"},
    {"C1 E8 01"}, {"C0 20 04"}, {"D0 E0"}, {"D1 F8"}, {"D2 E0"}, {"D3 E8"}, {"D3 20"},
    {"C2 08 00"}, {"C3"}, {"C4 01"}, {"C5 01"}, {"C6 00 05"}, {"C7 00 05 00 00 00"},
    {"C7 45 FC 01 00 00 00"}, {"C8 10 00 00"}, {"C9"}, {"CA 04 00"}, {"CB"}, {"CC"},
    {"CD 21"}, {"CE"}, {"CF"}, {"D4 08"}, {"D5 08"}, {"D7"},
    // x87: memory and register forms of every escape.
    {"D8 00"}, {"D8 08"}, {"D8 10"}, {"D8 18"}, {"D8 20"}, {"D8 28"}, {"D8 30"}, {"D8 38"},
    {"D8 C1"}, {"D8 C9"}, {"D8 D1"}, {"D8 D9"}, {"D8 E1"}, {"D8 E9"}, {"D8 F1"}, {"D8 F9"},
    {"D9 00"}, {"D9 10"}, {"D9 18"}, {"D9 20"}, {"D9 28"}, {"D9 30"}, {"D9 38"},
    {"D9 C1"}, {"D9 C9"}, {"D9 D0"}, {"D9 E0"}, {"D9 E1"}, {"D9 E4"}, {"D9 E5"},
    {"D9 E8"}, {"D9 E9"}, {"D9 EA"}, {"D9 EB"}, {"D9 EC"}, {"D9 ED"}, {"D9 EE"},
    {"D9 F0"}, {"D9 F1"}, {"D9 F2"}, {"D9 F3"}, {"D9 F4"}, {"D9 F5"}, {"D9 F6"}, {"D9 F7"},
    {"D9 F8"}, {"D9 F9"}, {"D9 FA"}, {"D9 FB"}, {"D9 FC"}, {"D9 FD"}, {"D9 FE"}, {"D9 FF"},
    {"DA 00"}, {"DA 38"}, {"DA C1"}, {"DA C9"}, {"DA D1"}, {"DA D9"}, {"DA E9"},
    {"DB 00"}, {"DB 10"}, {"DB 18"}, {"DB 28"}, {"DB 38"}, {"DB C1"}, {"DB C9"}, {"DB D1"},
    {"DB D9"}, {"DB E2"}, {"DB E3"}, {"DB E9"}, {"DB F1"},
    {"DC 00"}, {"DC 38"}, {"DC C1"}, {"DC C9"}, {"DC E1"}, {"DC E9"}, {"DC F1"}, {"DC F9"},
    {"DD 00"}, {"DD 10"}, {"DD 18"}, {"DD 20"}, {"DD 30"}, {"DD 38"}, {"DD C1"}, {"DD D1"},
    {"DD D9"}, {"DD E1"}, {"DD E9"},
    {"DE 00"}, {"DE 08"}, {"DE 30"}, {"DE C1"}, {"DE C9"}, {"DE D9"}, {"DE E1"}, {"DE E9"},
    {"DE F1"}, {"DE F9"},
    {"DF 00"}, {"DF 10"}, {"DF 18"}, {"DF 20"}, {"DF 28"}, {"DF 30"}, {"DF 38"}, {"DF E0"},
    {"DF E9"}, {"DF F1"},
    // Loops, ports, jumps and calls.
    {"E0 FE"}, {"E1 00"}, {"E2 FC"}, {"E3 05"}, {"E4 60"}, {"E5 60"}, {"E6 60"}, {"E7 60"},
    {"EC"}, {"ED"}, {"EE"}, {"EF"}, {"66 ED"},
    {"E8 2C 01 00 00"}, {"E8 F0 FF FF FF"}, {"E9 00 01 00 00"}, {"EA 78 56 34 12 34 12"},
    {"EB FE"},
    // Groups F6/F7, FE, FF with their operand suffixes.
    {"F4"}, {"F5"}, {"F6 C1 01"}, {"F6 00 80"}, {"F6 10"}, {"F6 D8"}, {"F6 E1"}, {"F6 E9"},
    {"F6 F1"}, {"F6 F9"}, {"F7 00 78 56 34 12"}, {"F7 C1 01 00 00 00"}, {"F7 D0"},
    {"F7 E1"}, {"F7 7D 08"}, {"66 F7 D8"},
    {"F8"}, {"F9"}, {"FA"}, {"FB"}, {"FC"}, {"FD"},
    {"FE C0"}, {"FE 08"}, {"FF 00"}, {"FF C8"}, {"FF D0"}, {"FF 15 00 10 40 00"}, {"FF 18"},
    {"FF 20"}, {"FF E0"}, {"FF 28"}, {"FF 30"}, {"FF 75 08"},
    // Segment overrides and both size prefixes.
    {"26 8B 00"}, {"2E 8B 00"}, {"36 8B 00"}, {"3E 8B 00"}, {"64 8B 00"}, {"65 8B 00"},
    {"64 C7 05 00 00 00 00 01 00 00 00"}, {"66 8B C1"}, {"66 89 08"}, {"66 C7 00 34 12"},
    {"66 05 34 12"}, {"66 83 C0 01"},
    // 16-bit addressing.
    {"67 8B 00"}, {"67 8B 01"}, {"67 8B 02"}, {"67 8B 03"}, {"67 8B 04"}, {"67 8B 05"},
    {"67 8B 46 02"}, {"67 8B 07"}, {"67 8B 06 34 12"}, {"67 8B 87 34 12"}, {"67 8B 40 FE"},
    {"66 67 8B 00"}, {"67 C6 06 34 12 05"}, {"67 8D 00"},
    // Two-byte map.
    {"0F 00 00"}, {"0F 00 08"}, {"0F 00 10"}, {"0F 00 18"}, {"0F 00 20"}, {"0F 00 28"},
    {"0F 02 C1"}, {"0F 03 01"}, {"0F 05"}, {"0F 06"}, {"0F 08"}, {"0F 09"}, {"0F 0B"},
    {"0F 1F 00"}, {"0F 1F 44 00 00"}, {"66 0F 1F 44 00 00"}, {"0F 1F 80 00 00 00 00"},
    {"0F 20 C0"}, {"0F 22 D8"}, {"0F 21 C8"}, {"0F 23 F8"}, {"0F 24 F0"}, {"0F 26 F8"},
    {"0F 30"}, {"0F 31"}, {"0F 32"}, {"0F 33"}, {"0F 34"}, {"0F 35"},
    {"0F 40 C1"}, {"0F 41 C1"}, {"0F 42 C1"}, {"0F 43 C1"}, {"0F 44 45 F8"}, {"0F 45 C1"},
    {"0F 46 C1"}, {"0F 47 C1"}, {"0F 48 C1"}, {"0F 49 C1"}, {"0F 4A C1"}, {"0F 4B C1"},
    {"0F 4C C1"}, {"0F 4D C1"}, {"0F 4E C1"}, {"0F 4F C1"}, {"66 0F 4F C1"},
    {"0F 80 00 01 00 00"}, {"0F 81 00 01 00 00"}, {"0F 82 00 01 00 00"}, {"0F 83 00 01 00 00"},
    {"0F 84 F0 FF FF FF"}, {"0F 85 00 01 00 00"}, {"0F 86 00 01 00 00"}, {"0F 87 00 01 00 00"},
    {"0F 88 00 01 00 00"}, {"0F 89 00 01 00 00"}, {"0F 8A 00 01 00 00"}, {"0F 8B 00 01 00 00"},
    {"0F 8C 00 01 00 00"}, {"0F 8D 00 01 00 00"}, {"0F 8E 00 01 00 00"}, {"0F 8F 00 01 00 00"},
    {"0F 90 C0"}, {"0F 91 C0"}, {"0F 92 C0"}, {"0F 93 C0"}, {"0F 94 C0"}, {"0F 95 C0"},
    {"0F 96 C0"}, {"0F 97 C0"}, {"0F 98 C0"}, {"0F 99 C0"}, {"0F 9A C0"}, {"0F 9B C0"},
    {"0F 9C C0"}, {"0F 9D C0"}, {"0F 9E C0"}, {"0F 9F 00"},
    // MMX, with groups 0F 71-73.
    {"0F 60 C1"}, {"0F 60 00"}, {"0F 63 C1"}, {"0F 6E C0"}, {"0F 6E 00"}, {"0F 6F C1"},
    {"0F 6F 00"}, {"0F 70 C1 1B"}, {"0F 71 D0 03"}, {"0F 71 E0 03"}, {"0F 71 F0 03"},
    {"0F 72 D0 03"}, {"0F 72 E0 03"}, {"0F 72 F0 03"}, {"0F 73 D0 03"}, {"0F 73 F0 03"},
    {"0F 74 C1"}, {"0F 77"}, {"0F 7E C0"}, {"0F 7F 00"}, {"0F D5 C1"}, {"0F DB C1"},
    {"0F EF C1"}, {"0F FE 00"}, {"0F D4 C1"}, {"0F F4 C1"}, {"0F FB C1"},
    {"0F A0"}, {"0F A1"}, {"0F A8"}, {"0F A9"}, {"0F A2"}, {"0F A3 C8"}, {"0F A4 C8 04"},
    {"0F A5 C8"}, {"0F AA"}, {"0F AB C8"}, {"0F AC C8 04"}, {"0F AD C8"}, {"0F AF C1"},
    {"0F B0 08"}, {"0F B1 08"}, {"0F B2 01"}, {"0F B3 C8"}, {"0F B4 01"}, {"0F B5 01"},
    {"0F B6 C1"}, {"0F B6 01"}, {"0F B7 01"}, {"0F BB C8"}, {"0F BC C1"}, {"0F BD C1"},
    {"0F BE 01"}, {"0F BF C1"}, {"66 0F B6 01"}, {"0F C0 08"}, {"0F C1 08"}, {"0F C7 08"},
    {"0F C8"}, {"0F CF"},
    // Undefined opcodes.
    {"D6"}, {"0F 04"}, {"0F 0A"}, {"0F 36"}, {"FF 38"},
};

const std::vector<TRow> kRows64 = {
    // RIP-relative operands, also with an immediate after the displacement.
    {"48 8B 05 10 00 00 00"}, {"8B 05 10 00 00 00"}, {"48 8D 0D F0 FF FF FF"},
    {"FF 15 00 10 00 00"}, {"FF 25 00 00 00 00"}, {"83 3D 10 00 00 00 05"},
    {"C7 05 10 00 00 00 78 56 34 12"}, {"67 8B 05 10 00 00 00"},
    // Immediates with REX.W.
    {"48 B8 88 77 66 55 44 33 22 11"}, {"49 BA 88 77 66 55 44 33 22 11"}, {"B8 78 56 34 12"},
    {"41 B8 01 00 00 00"}, {"66 B8 34 12"}, {"48 C7 C0 FF FF FF FF"}, {"48 83 C4 28"},
    {"48 83 EC 28"}, {"48 81 EC 00 01 00 00"}, {"48 05 00 01 00 00"},
    {"48 A1 88 77 66 55 44 33 22 11"}, {"A1 88 77 66 55 44 33 22 11"},
    // REX registers in every field.
    {"48 89 E5"}, {"4C 89 C0"}, {"49 89 C0"}, {"4D 8B 0C 24"}, {"4A 8B 04 E5 00 00 00 00"},
    {"42 8B 04 20"}, {"41 8B 45 00"}, {"41 8B 04 24"}, {"67 8B 00"}, {"4C 8B 4C 24 08"},
    {"48 8B 84 24 00 FF FF FF"}, {"48 8B 80 00 01 00 00"},
    {"40 88 F0"}, {"44 88 C0"}, {"88 E0"}, {"40 0F B6 C7"}, {"45 88 C8"}, {"66 41 89 C0"},
    {"41 50"}, {"41 57"}, {"50"}, {"5D"}, {"66 50"}, {"41 58"},
    {"48 63 C8"}, {"48 63 01"}, {"48 98"}, {"98"}, {"66 98"}, {"48 99"}, {"99"},
    {"48 A5"}, {"A5"}, {"48 AB"}, {"9C"}, {"9D"}, {"48 CF"}, {"CF"},
    {"E8 00 01 00 00"}, {"E9 00 01 00 00"}, {"EB FE"}, {"74 05"}, {"0F 84 00 01 00 00"},
    {"E3 05"},
    {"FF D0"}, {"41 FF D0"}, {"FF E0"}, {"FF 30"}, {"8F 00"}, {"68 78 56 34 12"}, {"6A FF"},
    {"48 0F C8"}, {"41 0F C8"}, {"0F C8"}, {"0F 20 C0"}, {"44 0F 20 C0"}, {"0F 22 D8"},
    {"48 0F AF C1"}, {"48 0F B6 C1"}, {"48 91"}, {"41 91"}, {"0F 05"},
    {"F7 D8"}, {"48 F7 D8"}, {"49 F7 E0"}, {"48 C1 E0 04"}, {"48 D3 E8"},
    {"0F 1F 44 00 00"}, {"66 0F 1F 44 00 00"}, {"0F 1F 80 00 00 00 00"},
    {"DD 04 24"}, {"DF 3C 24"},
    // Invalid in 64-bit mode.
    {"06"}, {"07"}, {"0E"}, {"16"}, {"17"}, {"1E"}, {"1F"}, {"27"}, {"2F"}, {"37"}, {"3F"},
    {"60"}, {"61"}, {"9A"}, {"CE"}, {"D4 08"}, {"D5 08"}, {"EA"}, {"82 C0 01"},
};
// clang-format on

TEST(ObjdumpCompareTest, Mode32DecodesLikeObjdump) {
  CompareRows(TDisAsmMode::k32, 0x1000, kRows32);
}

TEST(ObjdumpCompareTest, Mode64DecodesLikeObjdump) {
  CompareRows(TDisAsmMode::k64, 0x140001000, kRows64);
}

}  // namespace
}  // namespace tessalo::disasm_test
