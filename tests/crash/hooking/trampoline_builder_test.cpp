// Trampolines are checked by where their branches lead: following each moved branch (and
// the stub it may go through) must arrive where the original instruction went.

#include "crash/hooking/trampoline_builder.h"

#include <gtest/gtest.h>

#include <vector>

#include "crash/hooking/jump_encoding.h"

namespace tessalo::hooking {
namespace {

// The near trampoline lies about 0x10FF0 below the routine, within rel32 reach; the far one is far
// beyond ±2 GiB, so the builder must use absolute forms there.
constexpr uint64_t kRoutine = 0x140001000;
constexpr uint64_t kNearTrampoline = 0x13FFF0010;
constexpr uint64_t kFarTrampoline = 0x7FF000000010;

// The defaults describe the common case: cover one relative jump in 64-bit code at kRoutine.
TTrampolineRequest Request(const std::vector<uint8_t>& code, uint64_t trampoline,
                           size_t bytesToCover = kRelativeJumpSize,
                           TCodeMode mode = TCodeMode::Bits64, uint64_t routine = kRoutine) {
  TTrampolineRequest request;
  request.code = code;
  request.routineAddress = routine;
  request.trampolineAddress = trampoline;
  request.bytesToCover = bytesToCover;
  request.mode = mode;
  return request;
}

// Where control goes from the branch at offset, through any jumps inside the trampoline;
// an address inside the trampoline when it ends at an instruction that is no jump.
uint64_t Follow(const TTrampolineRequest& request, const TTrampoline& trampoline, size_t offset) {
  const uint64_t base = request.trampolineAddress;
  // At most four hops, so a loop of jumps fails the test instead of hanging.
  for (int hops = 0; hops < 4; ++hops) {
    auto decoded = DecodeInstruction(std::span(trampoline.code).subspan(offset), request.mode);
    if (!decoded) {
      ADD_FAILURE() << "undecodable trampoline byte at " << offset;
      return 0;
    }
    const uint8_t* bytes = trampoline.code.data() + offset;
    uint64_t target = 0;
    if (decoded->relativeBranch) {
      // The end of the branch plus its signed immediate; e.g. at offset 0 with length 2 and imm
      // 0x10 this gives base + 0x12.
      target = base + offset + decoded->length +
               LoadSignedLittleEndian(bytes + decoded->immediateOffset, decoded->immediateSize);
    } else if (bytes[0] == 0xFF && (bytes[1] == 0x25 || bytes[1] == 0x15)) {
      target =
          static_cast<uint64_t>(LoadSignedLittleEndian(bytes + 6 + (bytes[1] == 0x15 ? 2 : 0), 8));
    } else {
      // Any other instruction ends the chain; its own address inside the trampoline is the result.
      return base + offset;
    }
    // 32-bit addresses wrap at 2^32, as ThirtyTwoBitAddressesWrap requires.
    if (request.mode == TCodeMode::Bits32) {
      target &= 0xFFFFFFFFu;
    }
    // A target outside the trampoline is the final destination; one inside it is decoded and
    // followed further.
    if (target < base || target >= base + trampoline.code.size()) {
      return target;
    }
    offset = static_cast<size_t>(target - base);
  }
  ADD_FAILURE() << "jump loop in trampoline";
  return 0;
}

TEST(TrampolineBuilderTest, CopiesWholeInstructionsAndJumpsBack) {
  // push rbp; mov rbp, rsp; sub rsp, 0x20; ...
  const std::vector<uint8_t> code = {0x55, 0x48, 0x89, 0xE5, 0x48, 0x83, 0xEC, 0x20, 0x90};
  for (uint64_t trampolineAddress : {kNearTrampoline, kFarTrampoline}) {
    const auto request = Request(code, trampolineAddress);
    auto trampoline = BuildTrampoline(request);
    ASSERT_TRUE(trampoline);
    // 1 + 3 bytes fall short of 5, so three whole instructions (1 + 3 + 4 = 8) are moved and the
    // nop stays behind.
    EXPECT_EQ(trampoline->coveredLength, 8u);
    EXPECT_TRUE(std::equal(code.begin(), code.begin() + 8, trampoline->code.begin()));
    // The jump back right after the copied bytes continues at kRoutine + 8.
    EXPECT_EQ(Follow(request, *trampoline, 8), kRoutine + 8);
  }
  // The jump back is relative for the near trampoline and absolute for the far one.
  EXPECT_EQ(BuildTrampoline(Request(code, kNearTrampoline))->code.size(), 8 + kRelativeJumpSize);
  EXPECT_EQ(BuildTrampoline(Request(code, kFarTrampoline))->code.size(), 8 + kAbsoluteJumpSize);
}

// The first instruction a short branch that leaves the moved bytes: it goes through an
// extra jump appended behind the jump back.
TEST(TrampolineBuilderTest, ShortBranchesLeavingTheMovedBytesGetAnExtraJump) {
  struct TCase {
    const char* name;
    std::vector<uint8_t> code;
    uint64_t target;
  };
  // Each 2-byte branch plus the 3-byte mov covers 5 bytes; each target is the end of the branch in
  // the routine plus rel8, with F0 meaning -0x10.
  const TCase cases[] = {
      {"jz", {0x74, 0x10, 0x48, 0x89, 0xC8, 0xC3}, kRoutine + 2 + 0x10},
      {"jnle backwards", {0x7F, 0xF0, 0x48, 0x89, 0xC8, 0xC3}, kRoutine + 2 - 0x10},
      {"jrcxz", {0xE3, 0x7F, 0x48, 0x89, 0xC8, 0xC3}, kRoutine + 2 + 0x7F},
      {"loop", {0xE2, 0x05, 0x48, 0x89, 0xC8, 0xC3}, kRoutine + 2 + 5},
  };
  for (const TCase& c : cases) {
    for (uint64_t trampolineAddress : {kNearTrampoline, kFarTrampoline}) {
      const auto request = Request(c.code, trampolineAddress);
      auto trampoline = BuildTrampoline(request);
      ASSERT_TRUE(trampoline) << c.name;
      EXPECT_EQ(trampoline->coveredLength, 5u) << c.name;
      EXPECT_EQ(trampoline->code[0], c.code[0]) << c.name;
      // The copied rel8 branch must reach its original target through the extra jump, with both
      // trampoline placements.
      EXPECT_EQ(Follow(request, *trampoline, 0), c.target) << c.name;
      // Offset 5 holds the jump back, right behind the covered bytes.
      EXPECT_EQ(Follow(request, *trampoline, 5), kRoutine + 5) << c.name;
    }
  }
  // covered + 5 for the extra jump + 5 for the jump back
  EXPECT_EQ(BuildTrampoline(Request(cases[0].code, kNearTrampoline))->code.size(), 15u);
}

TEST(TrampolineBuilderTest, BranchesInsideTheMovedBytesFollowTheirTarget) {
  // jz +5 over a call that grows into its absolute form far away; the nop it lands on moves.
  std::vector<uint8_t> code = {0x74, 0x05, 0xE8, 0x00, 0x01, 0x00, 0x00, 0x90,
                               0x48, 0x89, 0xC8, 0x48, 0x89, 0xC8, 0xC3};
  // jz +5 goes from offset 2 over the 5-byte call to the nop at 7; 2 + 5 + 1 + 3 + 3 gives the 14
  // covered bytes. The call grows to kAbsoluteCallSize, so the jz must land on the nop's new
  // place.
  const auto request = Request(code, kFarTrampoline, kAbsoluteJumpSize);
  auto trampoline = BuildTrampoline(request);
  ASSERT_TRUE(trampoline);
  EXPECT_EQ(trampoline->coveredLength, 14u);
  EXPECT_EQ(Follow(request, *trampoline, 0), kFarTrampoline + 2 + kAbsoluteCallSize);
  // The call's target is the end of the call at 7 plus 0x100.
  EXPECT_EQ(Follow(request, *trampoline, 2), kRoutine + 7 + 0x100);
}

struct TRel32Case {
  const char* name;
  std::vector<uint8_t> code;
  size_t branchOffset;
  uint64_t target;
};

TEST(TrampolineBuilderTest, Rel32BranchesKeepTheirTargetNearOrFar) {
  // The last case uses the most negative rel32, E8 00 00 00 80, giving -0x80000000 from the end of
  // the call at 7.
  const TRel32Case cases[] = {
      {"call", {0xE8, 0x10, 0x00, 0x00, 0x00, 0x90}, 0, kRoutine + 5 + 0x10},
      {"jmp", {0xE9, 0xF0, 0xFF, 0xFF, 0xFF, 0xCC}, 0, kRoutine + 5 - 0x10},
      {"jnz", {0x0F, 0x85, 0x00, 0x02, 0x00, 0x00}, 0, kRoutine + 6 + 0x200},
      {"call after mov",
       {0x8B, 0xC1, 0xE8, 0x00, 0x00, 0x00, 0x80},
       2,
       kRoutine + 7 - 0x80000000ull},
  };
  for (const TRel32Case& c : cases) {
    for (uint64_t trampolineAddress : {kNearTrampoline, kFarTrampoline}) {
      const auto request = Request(c.code, trampolineAddress);
      auto trampoline = BuildTrampoline(request);
      ASSERT_TRUE(trampoline) << c.name;
      EXPECT_EQ(Follow(request, *trampoline, c.branchOffset), c.target)
          << c.name << (trampolineAddress == kFarTrampoline ? " far" : " near");
    }
  }
}

TEST(TrampolineBuilderTest, CallsFarAwayReturnToTheNextMovedInstruction) {
  // call rel32; mov rax, rcx
  const std::vector<uint8_t> code = {0xE8, 0x10, 0x00, 0x00, 0x00, 0x48, 0x89, 0xC8};
  const auto request = Request(code, kFarTrampoline, 8);
  auto trampoline = BuildTrampoline(request);
  ASSERT_TRUE(trampoline);
  // call [rip+2]; jmp +8 over the address; the mov right behind the address.
  EXPECT_EQ(Follow(request, *trampoline, 0), kRoutine + 5 + 0x10);
  // After the call returns, the jmp at offset 6 skips the 8-byte address and lands on the copied
  // mov.
  EXPECT_EQ(Follow(request, *trampoline, 6), kFarTrampoline + kAbsoluteCallSize);
  EXPECT_EQ(trampoline->code[kAbsoluteCallSize], 0x48);
  // The jump back follows the 3-byte mov and returns to kRoutine + 8, the end of the covered
  // bytes.
  EXPECT_EQ(Follow(request, *trampoline, kAbsoluteCallSize + 3), kRoutine + 8);
}

TEST(TrampolineBuilderTest, RipRelativeOperandsNameTheSameAddress) {
  // mov rax, [rip+0x100]; cmp byte [rip-0x20], 1 (an immediate after the displacement)
  const std::vector<uint8_t> code = {0x48, 0x8B, 0x05, 0x00, 0x01, 0x00, 0x00,
                                     0x80, 0x3D, 0xE0, 0xFF, 0xFF, 0xFF, 0x01};
  const auto request = Request(code, kNearTrampoline, kAbsoluteJumpSize);
  auto trampoline = BuildTrampoline(request);
  ASSERT_TRUE(trampoline);
  // Each displacement is rewritten so that the instruction's end in the trampoline plus the new
  // displacement names the same address as before; the second instruction ends at 14, with its
  // displacement at 9..12 and its imm8 at 13 left as it was.
  EXPECT_EQ(kNearTrampoline + 7 + LoadSignedLittleEndian(&trampoline->code[3], 4),
            kRoutine + 7 + 0x100);
  EXPECT_EQ(kNearTrampoline + 14 + LoadSignedLittleEndian(&trampoline->code[9], 4),
            kRoutine + 14 - 0x20);
  EXPECT_EQ(trampoline->code[13], 0x01);
  // From the far trampoline the routine's data lies beyond ±2 GiB, so no rel32 displacement
  // reaches it and the build is refused.
  EXPECT_FALSE(BuildTrampoline(Request(code, kFarTrampoline, kAbsoluteJumpSize)));
}

TEST(TrampolineBuilderTest, ThirtyTwoBitAddressesWrap) {
  // call +0 from 0x401000 goes to 0x401005, and only the call is covered; from 0xFFFF0000 the
  // rel32 reaches that target only when the sum wraps at 2^32.
  const std::vector<uint8_t> code = {0xE8, 0x00, 0x00, 0x00, 0x00, 0x74, 0x10};
  const uint64_t routine = 0x00401000;
  const auto request = Request(code, 0xFFFF0000, kRelativeJumpSize, TCodeMode::Bits32, routine);
  auto trampoline = BuildTrampoline(request);
  ASSERT_TRUE(trampoline);
  EXPECT_EQ(trampoline->code.size(), 5 + kRelativeJumpSize);
  EXPECT_EQ(Follow(request, *trampoline, 0), routine + 5);
  EXPECT_EQ(Follow(request, *trampoline, 5), routine + 5);
}

TEST(TrampolineBuilderTest, RoutinesThatCannotBeMovedAreRefused) {
  struct TCase {
    const char* name;
    std::vector<uint8_t> code;
  };
  // EB 01 lands at offset 3, inside the moved 3-byte mov; 31 C0 C3 returns after 3 bytes, before 5
  // are covered.
  const TCase cases[] = {
      {"undecodable byte", {0x90, 0x06, 0x90, 0x90, 0x90, 0x90}},
      {"cut short", {0x90, 0x90, 0x48, 0x8B}},
      {"routine ends before the jump fits", {0x31, 0xC0, 0xC3, 0x55, 0x48, 0x89, 0xE5}},
      {"branch into a moved instruction", {0xEB, 0x01, 0x48, 0x89, 0xC8, 0x90}},
      {"16-bit call", {0x66, 0xE8, 0x00, 0x00, 0x90, 0x90}},
      {"EIP-relative operand", {0x67, 0x8B, 0x05, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const TCase& c : cases) {
    // Cases that start with 66 run as 32-bit code, where 66 E8 takes a rel16; all others use
    // 64-bit mode.
    const TCodeMode mode = c.code[0] == 0x66 ? TCodeMode::Bits32 : TCodeMode::Bits64;
    EXPECT_FALSE(BuildTrampoline(Request(c.code, kNearTrampoline, kRelativeJumpSize, mode)))
        << c.name;
  }
}

TEST(TrampolineBuilderTest, PaddingAfterTheRoutinesEndMayBeCovered) {
  const std::vector<uint8_t> code = {0x31, 0xC0, 0xC3, 0xCC, 0x0F, 0x1F, 0x00, 0x55};
  auto trampoline = BuildTrampoline(Request(code, kNearTrampoline));
  ASSERT_TRUE(trampoline);
  // Unlike the refused case where push follows the ret, here only int3 and the 3-byte 0F 1F nop
  // follow it, and covering them gives 3 + 1 + 3 = 7 bytes.
  EXPECT_EQ(trampoline->coveredLength, 7u);
}

}  // namespace
}  // namespace tessalo::hooking
