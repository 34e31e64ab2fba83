// Where the decoder places displacements and immediates (the fields that moved code
// needs), and how it fails. Lengths over whole code sections are checked against objdump
// in objdump_agreement_test.

#include "crash/hooking/instruction_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "crash/hooking/instruction_length.h"

namespace tessalo::hooking {
namespace {

// Short names for the two modes keep the table rows on one line.
constexpr auto k32 = TCodeMode::Bits32;
constexpr auto k64 = TCodeMode::Bits64;

// One instruction and the layout the decoder must report for it. Offsets count from the first
// byte, prefixes included. With no immediate, the immediate offset equals the length.
struct TLayoutCase {
  const char* name;
  TCodeMode mode;
  std::vector<uint8_t> bytes;
  uint8_t length;
  uint8_t opcodeOffset;
  uint8_t displacementOffset, displacementSize;
  uint8_t immediateOffset, immediateSize;
  bool relativeBranch;
  bool ripRelative;
};

// The small byte values 1, 2, 3… in displacement and immediate slots only fill space; only their
// count matters. Example: 48 8B 05 d32 has REX at 0, opcode at 1, ModRM at 2 and the displacement
// at 3..6, which gives length 7 with an empty immediate at 7.
const TLayoutCase kLayouts[] = {
    // name, mode, bytes, length, opcode at, disp at/size, imm at/size, branch, rip
    {"mov rax, [rip+disp]", k64, {0x48, 0x8B, 0x05, 1, 2, 3, 4}, 7, 1, 3, 4, 7, 0, false, true},
    {"cmp byte [rip+disp], imm8",
     k64,
     {0x80, 0x3D, 1, 2, 3, 4, 0x7F},
     7,
     0,
     2,
     4,
     6,
     1,
     false,
     true},
    {"mov dword [rip+disp], imm32",
     k64,
     {0xC7, 0x05, 1, 2, 3, 4, 5, 6, 7, 8},
     10,
     0,
     2,
     4,
     6,
     4,
     false,
     true},
    {"jmp [rip+disp]", k64, {0xFF, 0x25, 0, 0, 0, 0}, 6, 0, 2, 4, 6, 0, false, true},
    {"disp32 through SIB is absolute",
     k64,
     {0x8B, 0x04, 0x25, 1, 2, 3, 4},
     7,
     0,
     3,
     4,
     7,
     0,
     false,
     false},
    {"mod 0 rm 5 is absolute in 32-bit code",
     k32,
     {0x8B, 0x05, 1, 2, 3, 4},
     6,
     0,
     2,
     4,
     6,
     0,
     false,
     false},
    {"vmovups ymm, [rip+disp]",
     k64,
     {0xC5, 0xFC, 0x10, 0x0D, 1, 2, 3, 4},
     8,
     2,
     4,
     4,
     8,
     0,
     false,
     true},
    {"vpermq with imm8 (C4, map 0F3A)",
     k64,
     {0xC4, 0xE3, 0xFD, 0x00, 0xC1, 0x4E},
     6,
     3,
     5,
     0,
     5,
     1,
     false,
     false},
    {"EVEX vpternlogd [rax+disp8], imm8",
     k64,
     {0x62, 0xF3, 0x75, 0x48, 0x25, 0x50, 0x01, 0x96},
     8,
     4,
     6,
     1,
     7,
     1,
     false,
     false},
    {"movabs rax, imm64",
     k64,
     {0x48, 0xB8, 1, 2, 3, 4, 5, 6, 7, 8},
     10,
     1,
     0,
     0,
     2,
     8,
     false,
     false},
    {"mov eax, [moffs64]", k64, {0xA1, 1, 2, 3, 4, 5, 6, 7, 8}, 9, 0, 0, 0, 1, 8, false, false},
    {"mov eax, [moffs32] with 67", k64, {0x67, 0xA1, 1, 2, 3, 4}, 6, 1, 0, 0, 2, 4, false, false},
    {"jz rel8", k64, {0x74, 0x10}, 2, 0, 0, 0, 1, 1, true, false},
    {"jrcxz rel8", k64, {0xE3, 0x10}, 2, 0, 0, 0, 1, 1, true, false},
    {"call rel32", k64, {0xE8, 1, 2, 3, 4}, 5, 0, 0, 0, 1, 4, true, false},
    {"66 call keeps rel32 in 64-bit code",
     k64,
     {0x66, 0xE8, 1, 2, 3, 4},
     6,
     1,
     0,
     0,
     2,
     4,
     true,
     false},
    {"jnz rel32 (0F 85)", k64, {0x0F, 0x85, 1, 2, 3, 4}, 6, 1, 0, 0, 2, 4, true, false},
    {"jz rel16 with 66 in 32-bit code",
     k32,
     {0x66, 0x0F, 0x84, 1, 2},
     5,
     2,
     0,
     0,
     3,
     2,
     true,
     false},
    {"16-bit addressing [bp+disp16]",
     k32,
     {0x67, 0x8B, 0x86, 1, 2},
     5,
     1,
     3,
     2,
     5,
     0,
     false,
     false},
    {"16-bit addressing [disp16]", k32, {0x67, 0x8B, 0x0E, 1, 2}, 5, 1, 3, 2, 5, 0, false, false},
    {"test r/m8, imm8 (F6 /0)", k32, {0xF6, 0x40, 0x04, 0x01}, 4, 0, 2, 1, 3, 1, false, false},
    {"not r/m8 (F6 /2) has no immediate", k32, {0xF6, 0x10}, 2, 0, 2, 0, 2, 0, false, false},
    {"test r/m16, imm16", k32, {0x66, 0xF7, 0x00, 0x34, 0x12}, 5, 1, 3, 0, 3, 2, false, false},
    {"enter imm16, imm8", k32, {0xC8, 0x10, 0x00, 0x01}, 4, 0, 0, 0, 1, 3, false, false},
    {"far call ptr16:32", k32, {0x9A, 1, 2, 3, 4, 5, 6}, 7, 0, 0, 0, 1, 6, false, false},
    {"les with a memory operand", k32, {0xC4, 0x08}, 2, 0, 2, 0, 2, 0, false, false},
    {"VEX in 32-bit code when the next byte has mod 3",
     k32,
     {0xC5, 0xF8, 0x77},
     3,
     2,
     0,
     0,
     3,
     0,
     false,
     false},
    {"REX.W beats 66 for mov imm",
     k64,
     {0x66, 0x48, 0xC7, 0xC0, 1, 2, 3, 4},
     8,
     2,
     4,
     0,
     4,
     4,
     false,
     false},
};

class DecoderLayoutTest : public testing::TestWithParam<TLayoutCase> {};

// ASSERT ends the case when decoding fails, so the field checks never read an empty result.
TEST_P(DecoderLayoutTest, FindsTheFields) {
  const TLayoutCase& c = GetParam();
  auto decoded = DecodeInstruction(c.bytes, c.mode);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->length, c.length);
  EXPECT_EQ(decoded->opcodeOffset, c.opcodeOffset);
  EXPECT_EQ(decoded->displacementSize, c.displacementSize);
  // Without a displacement the table's offset varies (0, 2 or 3) and has no meaning, so it is not
  // checked.
  if (c.displacementSize) {
    EXPECT_EQ(decoded->displacementOffset, c.displacementOffset);
  }
  EXPECT_EQ(decoded->immediateOffset, c.immediateOffset);
  EXPECT_EQ(decoded->immediateSize, c.immediateSize);
  EXPECT_EQ(decoded->relativeBranch, c.relativeBranch);
  EXPECT_EQ(decoded->ripRelative, c.ripRelative);
}

// Cases are named by index because the descriptive names contain spaces and brackets, which gtest
// does not accept in parameter names.
INSTANTIATE_TEST_SUITE_P(Layouts, DecoderLayoutTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<TLayoutCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// Every instruction cut anywhere fails instead of reading on.
TEST(DecoderLimitsTest, TruncatedInstructionsFail) {
  // Every proper prefix of each table instruction, down to the empty span, must be rejected; size
  // stops one short of the full length.
  for (const TLayoutCase& c : kLayouts) {
    for (size_t size = 0; size < c.bytes.size(); ++size) {
      const std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + size);
      EXPECT_FALSE(DecodeInstruction(cut, c.mode)) << c.name << " cut to " << size;
    }
  }
}

TEST(DecoderLimitsTest, InstructionsLongerThanFifteenBytesFail) {
  // Fourteen operand-size prefixes plus a nop make exactly 15 bytes, the longest allowed. One more
  // prefix makes 16, which must fail even though each byte is valid.
  std::vector<uint8_t> bytes(14, 0x66);
  bytes.push_back(0x90);
  EXPECT_EQ(DecodeInstruction(bytes, k64)->length, 15);
  bytes.insert(bytes.begin(), 0x66);
  EXPECT_FALSE(DecodeInstruction(bytes, k64));
}

struct TInvalidCase {
  const char* name;
  TCodeMode mode;
  std::vector<uint8_t> bytes;
};

// Opcodes or opcode extensions that are undefined in the given mode, plus VEX and EVEX encodings
// with invalid fields.
TEST(DecoderLimitsTest, UndefinedBytesFail) {
  const TInvalidCase cases[] = {
      {"push es in 64-bit code", k64, {0x06}},
      {"pusha in 64-bit code", k64, {0x60}},
      {"aam in 64-bit code", k64, {0xD4, 0x0A}},
      {"far call in 64-bit code", k64, {0x9A, 1, 2, 3, 4, 5, 6}},
      {"salc", k32, {0xD6}},
      {"FF /7", k32, {0xFF, 0xFF}},
      {"FE /2", k64, {0xFE, 0x10}},
      {"8F /1", k64, {0x8F, 0xC8}},
      {"C6 /1", k64, {0xC6, 0x08, 0x00}},
      {"0F 04", k32, {0x0F, 0x04}},
      {"0F 0A", k64, {0x0F, 0x0A}},
      {"VEX map 4", k64, {0xC4, 0xE4, 0x7D, 0x00, 0xC0}},
      {"EVEX with the fixed bit clear", k64, {0x62, 0xF1, 0x78, 0x40, 0x58, 0xC0}},
  };
  for (const TInvalidCase& c : cases) {
    EXPECT_FALSE(DecodeInstruction(c.bytes, c.mode)) << c.name;
    // InstructionLength reports failure but still a length of 1, so a walker such as
    // CompareBoundaries can step over one bad byte and go on.
    const TInstructionLength length = InstructionLength(c.bytes, c.mode);
    EXPECT_FALSE(length.decoded) << c.name;
    EXPECT_EQ(length.length, 1u) << c.name;
  }
}

TEST(InstructionLengthTest, ReportsTheLengthOfTheFirstInstructionOnly) {
  // push rbp; mov rbp, rsp; ret: only the first instruction is measured, and starting one byte
  // later gives the 3-byte mov.
  const std::vector<uint8_t> bytes = {0x55, 0x48, 0x89, 0xE5, 0xC3};
  const TInstructionLength length = InstructionLength(bytes, k64);
  EXPECT_TRUE(length.decoded);
  EXPECT_EQ(length.length, 1u);
  EXPECT_EQ(InstructionLength(std::span(bytes).subspan(1), k64).length, 3u);
}

TEST(InstructionLengthTest, ModesDifferInRexAndInc) {
  // 48 is "dec eax" in 32-bit code and a REX prefix in 64-bit code.
  const std::vector<uint8_t> bytes = {0x48, 0x89, 0xE5};
  // In 32-bit code 48 is a whole instruction; in 64-bit code it joins 89 E5 as a REX.W mov.
  EXPECT_EQ(InstructionLength(bytes, k32).length, 1u);
  EXPECT_EQ(InstructionLength(bytes, k64).length, 3u);
}

}  // namespace
}  // namespace tessalo::hooking
