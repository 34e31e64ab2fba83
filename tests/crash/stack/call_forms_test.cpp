/*
 * Checks RecognizeCall, which looks at the bytes that end at a return address and decides whether
 * they end in a call instruction, giving its length, its kind and, for direct calls and calls
 * through a memory pointer, its target. Each case holds exactly CallWindow(mode) bytes: eight in
 * the 64-bit cases and seven in the 32-bit ones. The cases expect some forms to count only in
 * context, for example a call through a register plus an 8-bit offset only after a load into that
 * register, and a 32-bit call after a 41 byte as two bytes long, since 41 is no prefix there.
 */
#include "crash/stack/call_forms.h"

#include <gtest/gtest.h>

#include <vector>

#include "../disasm/hex_bytes.h"

namespace tessalo {
namespace {

using hooking::TCodeMode;

// Targets are counted from this address, where the call ends, so "e8 fb ff ff ff" (rel32 of -5)
// has the target kReturn - 5. In 32-bit mode the expected direct target is cut to 32 bits.
constexpr uint64_t kReturn = 0x140001000;

struct TFormCase {
  const char* name;
  TCodeMode mode;
  const char* bytesBefore;  // the bytes that end at the return address
  // A length of 0 means the case expects no call to be found.
  int length;               // of the call recognised; 0: no call
  // The defaults (Register, 0) fit calls through registers, whose target the bytes do not show.
  TCallKind kind = TCallKind::Register;
  uint64_t target = 0;
};

// Bytes before each call are filler (90) where the form does not look at them.
const TFormCase kCases[] = {
    // 64-bit code
    {"call rel32", TCodeMode::Bits64, "90 90 90 e8 fb ff ff ff", 5, TCallKind::Direct, kReturn - 5},
    {"call rel32 forward", TCodeMode::Bits64, "90 90 90 e8 00 01 00 00", 5, TCallKind::Direct,
     kReturn + 0x100},
    {"call rax", TCodeMode::Bits64, "90 90 90 90 90 90 ff d0", 2},
    {"call r9", TCodeMode::Bits64, "90 90 90 90 90 41 ff d1", 3},
    {"call [rbx]", TCodeMode::Bits64, "90 90 90 90 90 90 ff 13", 2},
    {"call [r14]", TCodeMode::Bits64, "90 90 90 90 90 41 ff 16", 3},
    {"virtual call after mov rax,[rcx]", TCodeMode::Bits64, "90 90 48 8b 01 ff 50 18", 3},
    {"virtual call after mov rax,[rcx+8]", TCodeMode::Bits64, "90 48 8b 41 08 ff 50 18", 3},
    {"virtual call through r10 after a load", TCodeMode::Bits64, "90 4c 8b 11 41 ff 52 18", 4},
    {"call [rax+disp8] without a load", TCodeMode::Bits64, "90 90 90 90 90 ff 50 18", 0},
    {"call [rax+0x120]", TCodeMode::Bits64, "90 90 ff 90 20 01 00 00", 6},
    {"call [rax+disp32] too far", TCodeMode::Bits64, "90 90 ff 90 00 50 00 00", 0},
    {"call [r11+0x120]", TCodeMode::Bits64, "90 41 ff 93 20 01 00 00", 7},
    {"call [rsp]", TCodeMode::Bits64, "90 90 90 90 90 ff 14 24", 3},
    {"call [rsp+8]", TCodeMode::Bits64, "90 90 90 90 ff 54 24 08", 4},
    {"call [rsp+0x100]", TCodeMode::Bits64, "90 ff 94 24 00 01 00 00", 7},
    {"call [rip+disp32]", TCodeMode::Bits64, "90 90 ff 15 10 00 00 00", 6, TCallKind::MemoryPointer,
     kReturn + 0x10},
    {"rex.w call [rip+disp32]", TCodeMode::Bits64, "90 48 ff 15 f0 ff ff ff", 7,
     TCallKind::MemoryPointer, kReturn - 0x10},
    {"data", TCodeMode::Bits64, "00 11 22 33 44 55 66 77", 0},
    {"call with its last byte missing", TCodeMode::Bits64, "90 90 90 90 e8 00 00 00", 0},
    // 32-bit code
    {"32: call rel32", TCodeMode::Bits32, "90 90 e8 10 00 00 00", 5, TCallKind::Direct,
     (kReturn + 0x10) & 0xFFFFFFFF},
    {"32: call eax", TCodeMode::Bits32, "90 90 90 90 90 ff d0", 2},
    {"32: call [esi]", TCodeMode::Bits32, "90 90 90 90 90 ff 16", 2},
    {"32: virtual call", TCodeMode::Bits32, "90 90 8b 00 ff 52 10", 3},
    {"32: call [edx+disp8] without a load", TCodeMode::Bits32, "90 90 90 90 ff 52 10", 0},
    {"32: call [ebx+0x3ffc]", TCodeMode::Bits32, "90 ff 93 fc 3f 00 00", 6},
    {"32: call [esp]", TCodeMode::Bits32, "90 90 90 90 ff 14 24", 3},
    {"32: call [esp+4]", TCodeMode::Bits32, "90 90 90 ff 54 24 04", 4},
    {"32: call [esp+0x100]", TCodeMode::Bits32, "ff 94 24 00 01 00 00", 7},
    {"32: call [absolute]", TCodeMode::Bits32, "90 ff 15 00 20 40 00", 6, TCallKind::MemoryPointer,
     0x402000},
    {"32: REX is no prefix", TCodeMode::Bits32, "90 90 90 90 41 ff d1", 2},
};

TEST(CallFormsTest, EachFormEndsAtTheReturnAddress) {
  for (const TFormCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = test::HexBytes(c.bytesBefore);
    // A case with the wrong number of bytes stops here, before recognition, so a typo in a byte
    // string cannot pass as "no call".
    ASSERT_EQ(bytes.size(), CallWindow(c.mode));
    auto form = RecognizeCall(bytes, kReturn, c.mode);
    if (c.length == 0) {
      // When a call is found where none is expected, the failure message shows its length.
      EXPECT_FALSE(form) << "length " << (form ? form->length : 0);
      continue;
    }
    ASSERT_TRUE(form);
    EXPECT_EQ(form->length, c.length);
    EXPECT_EQ(form->kind, c.kind);
    // The target is compared only for Direct and MemoryPointer calls.
    if (c.kind != TCallKind::Register) {
      EXPECT_EQ(form->target, c.target);
    }
  }
}

TEST(CallFormsTest, TooFewBytesAreNoCall) {
  // Five bytes of a whole rel32 call are still fewer than the 8-byte window, and the test expects
  // them to be rejected.
  std::vector<uint8_t> bytes = test::HexBytes("e8 00 00 00 00");
  EXPECT_FALSE(RecognizeCall(bytes, kReturn, TCodeMode::Bits64));
  // An empty span is also no call.
  EXPECT_FALSE(RecognizeCall({}, kReturn, TCodeMode::Bits32));
}

}  // namespace
}  // namespace tessalo
