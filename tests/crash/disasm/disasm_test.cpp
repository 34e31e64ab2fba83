/*
 * Checks the one line of text and the byte length Disassemble gives for an instruction written as
 * hex bytes, in 32- and 64-bit mode: operand notation, prefixes, register files, x87 forms and
 * RIP-relative targets. Undefined, invalid or cut-short bytes must come out as a DB line listing
 * each byte consumed, and no line may take more than fifteen bytes. The TDisAsm hooks are checked
 * for the operands they are handed and for their rewritten text taking the operand's place, and
 * branch targets for wrapping in their address space.
 */
#include "crash/disasm/disasm.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hex_bytes.h"

namespace tessalo {
namespace {

// Copies the hooks when given, then sets the mode on the copy, so the requested mode always wins
// over the hooks'. The address is where the bytes sit and the base of relative targets: E8 2C 01
// 00 00 at $401000 targets $401000 + 5 + $12C = $401131.
TDisAsmLine DisassembleHex(const std::string& hex, TDisAsmMode mode = TDisAsmMode::k32,
                           uint64_t address = 0x401000, const TDisAsm* hooks = nullptr) {
  TDisAsm disAsm = hooks ? *hooks : TDisAsm{};
  disAsm.mode = mode;
  return Disassemble(disAsm, address, test::HexBytes(hex));
}

struct TCase {
  const char* hex;
  const char* text;
  int length;
};

// Each failure names the hex of its case, since many cases share one test.
void ExpectCases(TDisAsmMode mode, const std::vector<TCase>& cases) {
  for (const TCase& c : cases) {
    TDisAsmLine line = DisassembleHex(c.hex, mode);
    EXPECT_EQ(line.text, c.text) << c.hex;
    EXPECT_EQ(line.length, c.length) << c.hex;
  }
}

// Without hooks a relative call shows its displacement, not its target, and an undefined two-byte
// opcode such as 0F 04 becomes data of both bytes.
TEST(DisasmTest, DescribedTexts) {
  ExpectCases(TDisAsmMode::k32, {
                                    {"8B 45 F8", "mov     eax, [ebp-$08]", 3},
                                    {"C7 00 05 00 00 00", "mov     dword ptr [eax], $00000005", 6},
                                    {"0F 04", "DB      $0F, $04  //", 2},
                                    {"66 A5", "movsw", 2},
                                    {"A5", "movsd", 1},
                                    {"E8 2C 01 00 00", "call    +$0000012C", 5},
                                });
}

// Examples of the digit rules: a moffs address after A1 prints eight digits, $0000012C, but a
// ModRM disp32 with no base prints at least four, $012C; a disp32 is shown unsigned, so F8 FF FF
// FF after esp gives +$FFFFFFF8, while the sign-extended imm8 FF gives -$01. With 67, ModRM 06
// takes a 16-bit displacement, so 34 12 reads [$1234].
TEST(DisasmTest, Mode32Notation) {
  ExpectCases(TDisAsmMode::k32,
              {
                  // The size word: shown without a register operand, restored by "@m".
                  {"0F B6 01", "movzx   eax, byte ptr [ecx]", 3},
                  {"66 0F BE C1", "movsx   ax, cl", 4},
                  {"89 08", "mov     [eax], ecx", 2},
                  {"D3 20", "shl     dword ptr [eax], cl", 2},
                  {"DB 28", "fld     tbyte ptr [eax]", 2},
                  {"FF 18", "call    [eax]", 2},
                  {"8D 44 88 04", "lea     eax, [eax+ecx*4+$04]", 4},
                  // 32-bit values: at least four hex digits.
                  {"A1 2C 01 00 00", "mov     eax, [$0000012C]", 5},
                  {"8B 05 2C 01 00 00", "mov     eax, [$012C]", 6},
                  {"8B 80 00 10 40 00", "mov     eax, [eax+$401000]", 6},
                  {"8B 04 85 00 10 40 00", "mov     eax, [$401000+eax*4]", 7},
                  {"8B 84 24 F8 FF FF FF", "mov     eax, [esp+$FFFFFFF8]", 7},
                  // Immediates: "$" plain, "+$"/"-$" sign-extended.
                  {"83 C0 FF", "add     eax, -$01", 3},
                  {"6A 7F", "push    +$7F", 2},
                  {"66 05 34 12", "add     ax, $1234", 4},
                  {"C2 08 00", "ret     $0008", 3},
                  // Prefixes.
                  {"64 A1 00 00 00 00", "mov     eax, fs:[$00000000]", 6},
                  {"26 88 07", "mov     es:[edi], al", 3},
                  {"67 8B 47 02", "mov     eax, [bx+$02]", 4},
                  {"67 8B 06 34 12", "mov     eax, [$1234]", 5},
                  {"67 8B 82 00 80", "mov     eax, [bp+si+$8000]", 5},
                  {"66 67 8B 00", "mov     ax, [bx+si]", 4},
                  // Names chosen by operand size.
                  {"98", "cwde", 1},
                  {"66 98", "cbw", 2},
                  {"99", "cdq", 1},
                  {"66 99", "cwd", 2},
                  {"66 48", "dec     ax", 2},
                  {"60", "pushad", 1},
                  {"E3 02", "jecxz   +$02", 2},
                  // Conditions in their "n" forms.
                  {"73 05", "jnb     +$05", 2},
                  {"0F 9F C0", "setnle  al", 3},
                  {"0F 43 C1", "cmovnb  eax, ecx", 3},
                  {"CC", "int     3", 1},
                  // Registers of the other files.
                  {"0F 20 D8", "mov     eax, C3", 3},
                  {"0F 23 F8", "mov     D7, eax", 3},
                  {"0F 24 F0", "mov     eax, T6", 3},
                  {"8E D8", "mov     ds, eax", 2},
                  {"0F 6F 08", "movq    MM1, [eax]", 3},
                  {"0F 73 D1 03", "psrlq   MM1, $03", 4},
                  {"9A 78 56 34 12 34 12", "call    $1234:$12345678", 7},
                  // x87 forms.
                  {"DC E1", "fsubr   st(1), st(0)", 2},
                  {"DF E0", "fnstsw  ax", 2},
                  {"D9 30", "fnstenv [eax]", 2},
              });
}

// The DB line counts every byte taken, prefixes too: 66 0F 04 gives length 3, and a group entry
// without a meaning still takes its ModRM byte, giving 2.
TEST(DisasmTest, UndefinedOpcodesAreData) {
  ExpectCases(TDisAsmMode::k32, {
                                    {"D6", "DB      $D6  //", 1},
                                    {"0F FF", "DB      $0F, $FF  //", 2},
                                    // Group entries keep the mod-reg-rm byte.
                                    {"FE F8", "DB      $FE, $F8  //", 2},
                                    {"D9 D1", "DB      $D9, $D1  //", 2},
                                    {"66 0F 04", "DB      $66, $0F, $04  //", 3},
                                    // SSE forms of the MMX opcodes are not in the tables.
                                    {"66 0F EF C0", "DB      $66, $0F, $EF, $C0  //", 4},
                                });
}

// RIP-relative targets add the whole length to the address: 48 8B 05 with displacement $10 at
// $401000 gives $401000 + 7 + $10 = $401017, and FF 15 with displacement -6 gives $401000 + 6 - 6
// = $401000. The invalid opcodes here take only one byte, even 82 and C5, which have bytes after
// them.
TEST(DisasmTest, Mode64Notation) {
  ExpectCases(TDisAsmMode::k64,
              {
                  // RIP-relative: the target, after the whole instruction.
                  {"48 8B 05 10 00 00 00", "mov     rax, [$401017]", 7},
                  {"83 3D 10 00 00 00 05", "cmp     dword ptr [$401017], +$05", 7},
                  {"FF 15 FA FF FF FF", "call    qword ptr [$401000]", 6},
                  {"67 8B 05 10 00 00 00", "mov     eax, [$401017]", 7},
                  // REX registers.
                  {"41 50", "push    r8", 2},
                  {"55", "push    rbp", 1},
                  {"66 41 50", "push    r8w", 3},
                  {"40 88 F0", "mov     al, sil", 3},
                  {"88 F0", "mov     al, dh", 2},
                  {"45 88 C8", "mov     r8b, r9b", 3},
                  {"66 41 89 C0", "mov     r8w, ax", 4},
                  {"4C 8B 4C 24 08", "mov     r9, [rsp+$08]", 5},
                  {"4A 8B 04 E5 00 00 00 00", "mov     rax, [$0000+r12*8]", 8},
                  {"41 8B 45 00", "mov     eax, [r13+$00]", 4},
                  {"48 8B 80 F8 FF FF FF", "mov     rax, [rax-$0008]", 7},
                  {"67 8B 00", "mov     eax, [eax]", 3},
                  // A REX prefix counts only right before the opcode.
                  {"48 66 8B C1", "mov     ax, cx", 4},
                  // Operand size 8.
                  {"48 B8 88 77 66 55 44 33 22 11", "mov     rax, $1122334455667788", 10},
                  {"B8 78 56 34 12", "mov     eax, $12345678", 5},
                  {"48 C7 C0 FF FF FF FF", "mov     rax, $FFFFFFFFFFFFFFFF", 7},
                  {"48 83 EC 28", "sub     rsp, +$28", 4},
                  {"48 A1 88 77 66 55 44 33 22 11", "mov     rax, [$1122334455667788]", 10},
                  {"48 98", "cdqe", 2},
                  {"48 99", "cqo", 2},
                  {"48 A5", "movsq", 2},
                  {"9C", "pushfq", 1},
                  {"48 63 01", "movsxd  rax, dword ptr [rcx]", 3},
                  {"FF 30", "push    qword ptr [rax]", 2},
                  {"44 0F 20 C0", "mov     rax, C8", 4},
                  {"E3 02", "jrcxz   +$02", 2},
                  // Invalid in 64-bit mode.
                  {"06", "DB      $06  //", 1},
                  {"82 C0 01", "DB      $82  //", 1},
                  {"C5 F8 77", "DB      $C5  //", 1},
              });
}

// The bytes run out inside each of these: every shorter piece is data, all of it.
TEST(DisasmTest, CutInstructionsAreDataOfWhatThereIs) {
  // Besides the first, a prefixed form with a 16-bit displacement, a two-byte opcode with a 32-bit
  // displacement, an x87 form with a SIB byte and a far pointer.
  const char* instructions[] = {"C7 84 88 00 01 00 00 78 56 34 12",  // SIB, disp32, imm32
                                "66 67 8B 06 34 12", "0F 84 00 01 00 00", "DD 04 24",
                                "9A 78 56 34 12 34 12"};
  for (const char* hex : instructions) {
    std::vector<uint8_t> whole = test::HexBytes(hex);
    // Each whole sequence must decode as an instruction, so the DB lines below come only from the
    // cut.
    ASSERT_NE(DisassembleHex(hex).text.substr(0, 2), "DB") << hex;
    // Every length from one byte up to one short of the whole.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
      // An exact-size copy, so that the sanitizer sees any read past it.
      std::vector<uint8_t> piece(whole.begin(), whole.begin() + cut);
      TDisAsmLine line = Disassemble(TDisAsm{}, 0x401000, piece);
      std::string expected = "DB      ";
      for (size_t i = 0; i < cut; ++i) {
        char pair[8];
        // Builds the expected list; at cut 2 of the first sequence it is DB followed by $C7, $84,
        // to which the trailing marker is added below.
        std::snprintf(pair, sizeof pair, "%s$%02X", i == 0 ? "" : ", ", piece[i]);
        expected += pair;
      }
      EXPECT_EQ(line.text, expected + "  //") << hex << " cut at " << cut;
      EXPECT_EQ(line.length, static_cast<int>(cut)) << hex << " cut at " << cut;
    }
  }
}

TEST(DisasmTest, NoInstructionIsLongerThanFifteenBytes) {
  std::string hex;
  for (int i = 0; i < 16; ++i) {
    hex += "66 ";
  }
  // Sixteen 66 prefixes and a nop make seventeen bytes; decoding stops at fifteen and shows those
  // fifteen prefixes as data.
  TDisAsmLine line = DisassembleHex(hex + "90");
  EXPECT_EQ(line.length, 15);
  EXPECT_TRUE(line.text.starts_with("DB      $66, $66")) << line.text;
  // Empty input gives an empty line of length zero.
  EXPECT_EQ(DisassembleHex("").length, 0);
  EXPECT_EQ(DisassembleHex("").text, "");
}

// What each hook is given, and that its text is used as it is.
struct THookLog {
  // One entry per hook call, in call order, with its arguments and the text the hook was handed.
  std::vector<std::string> calls;
};

// The hooks get the userValue pointer back untyped; here it is the log.
THookLog* LogOf(void* user) {
  return static_cast<THookLog*>(user);
}

// Upper-case hex without prefix or padding: $401000 is logged as 401000.
std::string HexOf(uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
  return buffer;
}

// Every hook logs its arguments and the text it was handed, then replaces or extends that text,
// except onMemoryOffset, which leaves it as it was; only the log's address is stored, so the log
// must outlive the hooks' use.
TDisAsm LoggingHooks(THookLog& log) {
  TDisAsm disAsm;
  disAsm.userValue = &log;
  disAsm.onJumpTarget = [](void* user, uint64_t at, uint64_t target, std::string& text) {
    LogOf(user)->calls.push_back("jump " + HexOf(at) + " " + HexOf(target) + " " + text);
    text = "Unit.Loop";
  };
  disAsm.onCallTarget = [](void* user, uint64_t at, uint64_t target, std::string& text) {
    LogOf(user)->calls.push_back("call " + HexOf(at) + " " + HexOf(target) + " " + text);
    text = "Unit.TForm.Run (Line=12)";
  };
  disAsm.onAddressValue = [](void* user, uint64_t value, std::string& text) {
    LogOf(user)->calls.push_back("address " + HexOf(value) + " " + text);
    text = "#Ev@eax";  // marks in a hook's text stay as they are
  };
  disAsm.onMemoryOffset = [](void* user, int size, uint64_t offset, std::string& text) {
    LogOf(user)->calls.push_back("offset " + std::to_string(size) + " " + HexOf(offset) + " " +
                                 text);
  };
  disAsm.onImmediate = [](void* user, int size, uint64_t value, std::string& text,
                          int signExtended) {
    LogOf(user)->calls.push_back("immediate " + std::to_string(size) + " " + HexOf(value) + " " +
                                 text + " " + std::to_string(signExtended));
    // Appending shows the hook is handed the operand's text and that its longer result is printed
    // whole.
    text += "  ; 'abc'";
  };
  return disAsm;
}

struct THookCase {
  TDisAsmMode mode;
  const char* hex;
  const char* text;
  std::vector<std::string> calls;
};

// Worked targets at $401000: 74 FE gives $401000 + 2 - 2 = $401000 and E2 10 gives $401012. The
// imm8 FF reaches onImmediate sign-extended to 64 bits with the flag set, and in the C7 80 case
// the address hook for the displacement is called before the immediate hook. 8B 40 08, an 8-bit
// displacement on a register, calls no hook. In 64-bit mode 48 8D 0D F9 0F 00 00 gives $401000 + 7
// + $FF9 = $402000.
TEST(DisasmTest, HooksGetTheirOperands) {
  const THookCase cases[] = {
      {TDisAsmMode::k32, "74 FE", "jz      Unit.Loop", {"jump 401000 401000 -$02"}},
      {TDisAsmMode::k32, "E2 10", "loop    Unit.Loop", {"jump 401000 401012 +$10"}},
      {TDisAsmMode::k32,
       "E8 2C 01 00 00",
       "call    Unit.TForm.Run (Line=12)",
       {"call 401000 401131 +$0000012C"}},
      {TDisAsmMode::k32,
       "FF 15 00 20 40 00",
       "call    dword ptr [#Ev@eax]",
       {"address 402000 $402000"}},
      {TDisAsmMode::k32, "8B 40 08", "mov     eax, [eax+$08]", {}},
      {TDisAsmMode::k32,
       "A3 00 20 40 00",
       "mov     [$00402000], eax",
       {"offset 4 402000 [$00402000]"}},
      {TDisAsmMode::k32,
       "68 00 20 40 00",
       "push    $00402000  ; 'abc'",
       {"immediate 4 402000 $00402000 0"}},
      {TDisAsmMode::k32,
       "83 C0 FF",
       "add     eax, -$01  ; 'abc'",
       {"immediate 1 FFFFFFFFFFFFFFFF -$01 1"}},
      {TDisAsmMode::k32,
       "C7 80 00 20 40 00 05 00 00 00",
       "mov     dword ptr [eax+#Ev@eax], $00000005  ; 'abc'",
       {"address 402000 $402000", "immediate 4 5 $00000005 0"}},
      {TDisAsmMode::k64,
       "48 8D 0D F9 0F 00 00",
       "lea     rcx, [#Ev@eax]",
       {"address 402000 $402000"}},
      {TDisAsmMode::k64,
       "48 B8 00 20 40 00 00 00 00 00",
       "mov     rax, $0000000000402000  ; 'abc'",
       {"immediate 8 402000 $0000000000402000 0"}},
      {TDisAsmMode::k64,
       "E8 FB FF FF FF",
       "call    Unit.TForm.Run (Line=12)",
       {"call 401000 401000 -$00000005"}},
  };
  // A fresh log and hooks per case, so each case's calls are checked alone.
  for (const THookCase& c : cases) {
    THookLog log;
    TDisAsm hooks = LoggingHooks(log);
    TDisAsmLine line = DisassembleHex(c.hex, c.mode, 0x401000, &hooks);
    EXPECT_EQ(line.text, c.text) << c.hex;
    EXPECT_EQ(log.calls, c.calls) << c.hex;
  }
}

// EB 10 at $FFFFFFF8 gives $FFFFFFF8 + 2 + $10 = $10000000A, kept to 32 bits as $A; with 66, E9
// takes a 16-bit displacement, and $FFF0 + 4 + $100 = $100F4 kept to 16 bits is $F4.
TEST(DisasmTest, TargetsWrapInTheirAddressSpace) {
  THookLog log;
  TDisAsm hooks = LoggingHooks(log);
  DisassembleHex("EB 10", TDisAsmMode::k32, 0xFFFFFFF8, &hooks);
  DisassembleHex("66 E9 00 01", TDisAsmMode::k32, 0xFFF0, &hooks);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"jump FFFFFFF8 A +$10", "jump FFF0 F4 +$0100"}));
}

}  // namespace
}  // namespace tessalo
