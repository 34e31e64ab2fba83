/*
 * Tests TPatchedRoutines, which redirects a routine by rewriting its first bytes and hands back a
 * trampoline that runs the moved instructions and then continues in the routine. It uses assembly
 * routines whose first bytes are known. Most cases check three things: the hooked routine returns
 * the replacement's 7, the trampoline gives the routine's own result, and unhooking puts the first
 * 32 bytes back exactly. Other cases cover hooking twice, unhooking by trampoline, import stubs, a
 * null routine, trampolines built far from the routine, and blocks allocated near it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "crash/hooking/hook_errors.h"
#include "crash/hooking/jump_encoding.h"
#include "crash/hooking/trampoline_builder.h"
#include "crash/hooking/win32/executable_block.h"
#include "crash/hooking/win32/patched_routines.h"
#include "test_routines.h"

namespace tessalo::hooking {
namespace {

using TRoutine = int (*)(long long);

extern "C" int Replacement(long long) {
  return 7;
}

// Copies a routine's first 32 bytes so the bytes after unhooking can be compared exactly with
// those from before hooking.
std::array<uint8_t, 32> FirstBytes(TRoutine routine) {
  std::array<uint8_t, 32> bytes;
  std::memcpy(bytes.data(), reinterpret_cast<const void*>(routine), bytes.size());
  return bytes;
}

TRoutine AsRoutine(void* code) {
  return reinterpret_cast<TRoutine>(code);
}

TEST(RoutineHookingTest, ShortConditionalJumpFirstBehavesAsBeforeThroughTheTrampoline) {
  TPatchedRoutines routines;
  const auto original = FirstBytes(RoutineJrcxzFirst);
  TRoutine trampoline = AsRoutine(routines.Hook(reinterpret_cast<void*>(RoutineJrcxzFirst),
                                                reinterpret_cast<void*>(Replacement), "jrcxz"));

  EXPECT_EQ(RoutineJrcxzFirst(0), 7);
  // The moved jrcxz still branches: with argument 0 rcx is zero and the result is 2, with 5 it
  // falls through to 1.
  EXPECT_EQ(trampoline(0), 2);
  EXPECT_EQ(trampoline(5), 1);
  // jrcxz and mov moved (7 bytes), the jump back and the extra jump for jrcxz.
  ASSERT_EQ(routines.Routines().size(), 1u);
  // jrcxz takes 2 bytes and movl $1,%eax takes 5, which gives 7. A jrcxz reaches only a signed
  // 8-bit offset, so the moved copy needs a jump of its own to get back to its target in the
  // routine.
  EXPECT_EQ(routines.Routines()[0].trampolineSize, 7 + 2 * kRelativeJumpSize);

  EXPECT_TRUE(routines.Unhook(reinterpret_cast<void*>(RoutineJrcxzFirst)));
  EXPECT_EQ(FirstBytes(RoutineJrcxzFirst), original);
  EXPECT_EQ(RoutineJrcxzFirst(0), 2);
  EXPECT_EQ(RoutineJrcxzFirst(5), 1);
}

TEST(RoutineHookingTest, MovedOperandsAndCallsStillWork) {
  struct TCase {
    const char* name;
    TRoutine routine;
    int argument;
    int expected;
  };
  // The moved mov must still read RipRelativeValue (40 + 2 = 42), and the moved call must still
  // reach TripleOfFirstArgument (3 * 5 = 15).
  const TCase cases[] = {
      {"rip-relative", RoutineRipRelativeFirst, 2, 42},
      {"call", RoutineCallFirst, 5, 15},
  };
  for (const TCase& c : cases) {
    TPatchedRoutines routines;
    const auto original = FirstBytes(c.routine);
    TRoutine trampoline = AsRoutine(routines.Hook(reinterpret_cast<void*>(c.routine),
                                                  reinterpret_cast<void*>(Replacement), c.name));
    EXPECT_EQ(c.routine(c.argument), 7) << c.name;
    EXPECT_EQ(trampoline(c.argument), c.expected) << c.name;
    // UnhookAll is used here so that it too is checked to restore the bytes.
    routines.UnhookAll();
    EXPECT_EQ(FirstBytes(c.routine), original) << c.name;
    EXPECT_EQ(c.routine(c.argument), c.expected) << c.name;
  }
}

TEST(RoutineHookingTest, RedirectingTwiceReturnsTheSameTrampoline) {
  TPatchedRoutines routines;
  void* first = routines.Hook(reinterpret_cast<void*>(RoutineJrcxzFirst),
                              reinterpret_cast<void*>(Replacement), "jrcxz");
  void* second = routines.Hook(reinterpret_cast<void*>(RoutineJrcxzFirst),
                               reinterpret_cast<void*>(Replacement), "jrcxz");
  // A second Hook of a routine already hooked returns the first trampoline and adds no entry.
  EXPECT_EQ(first, second);
  EXPECT_EQ(routines.Routines().size(), 1u);
  EXPECT_EQ(AsRoutine(second)(0), 2);
}

TEST(RoutineHookingTest, UnhookingByTrampolineRestoresOnce) {
  TPatchedRoutines routines;
  const auto original = FirstBytes(RoutineCallFirst);
  void* trampoline = routines.Hook(reinterpret_cast<void*>(RoutineCallFirst),
                                   reinterpret_cast<void*>(Replacement), "call");
  EXPECT_TRUE(routines.Unhook(trampoline));
  // After the first Unhook neither the trampoline nor the routine address is recorded, so both
  // calls give false.
  EXPECT_FALSE(routines.Unhook(trampoline));
  EXPECT_FALSE(routines.Unhook(reinterpret_cast<void*>(RoutineCallFirst)));
  EXPECT_EQ(FirstBytes(RoutineCallFirst), original);
}

TEST(RoutineHookingTest, ImportStubsLeadToTheRoutineBehindThem) {
  // jmp [rip+slot]
  const auto stubBytes = FirstBytes(RoutineStub);
  // Only the 6 bytes of the jmp [rip+disp32] stub are compared, because those must stay untouched.
  const auto sameStub = [&] {
    return std::memcmp(&stubBytes, reinterpret_cast<const void*>(RoutineStub), 6) == 0;
  };
  {
    TPatchedRoutines routines;
    TRoutine trampoline = AsRoutine(routines.Hook(reinterpret_cast<void*>(RoutineStub),
                                                  reinterpret_cast<void*>(Replacement), "stub"));
    // The hook follows the stub to RoutineBehindStub and patches that routine, so calling it
    // directly also reaches the replacement.
    EXPECT_EQ(RoutineBehindStub(1), 7);
    EXPECT_EQ(RoutineStub(1), 7);
    // The trampoline runs RoutineBehindStub's own code: 1 + 100 = 101.
    EXPECT_EQ(trampoline(1), 101);
    EXPECT_TRUE(sameStub());
    EXPECT_EQ(ResolveJumpStub(reinterpret_cast<void*>(RoutineStub)),
              reinterpret_cast<void*>(RoutineBehindStub));
  }
  // Destroying routines at the end of the scope restored RoutineBehindStub.
  EXPECT_EQ(RoutineBehindStub(1), 101);
}

TEST(RoutineHookingTest, NullRoutineRaisesProcNull) {
  TPatchedRoutines routines;
  try {
    routines.Hook(nullptr, reinterpret_cast<void*>(Replacement), "RaiseException");
    FAIL() << "no exception";
  } catch (const EProcNull& error) {
    EXPECT_STREQ(error.what(), "Cannot hook a null procedure (\"RaiseException\").");
  }
}

// The absolute forms, used when no block near the routine can be had, run as well.
TEST(RoutineHookingTest, FarTrampolinesRunLikeTheRoutine) {
  // MEM_TOP_DOWN asks for the highest free addresses, which puts the block far from the program's
  // code, so the builder has to use its absolute forms.
  void* farBlock = VirtualAlloc(nullptr, kMaxTrampolineSize,
                                MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_EXECUTE_READWRITE);
  ASSERT_TRUE(farBlock);
  const auto farAddress = reinterpret_cast<uintptr_t>(farBlock);
  struct TCase {
    TRoutine routine;
    int argument;
    int expected;
  };
  // Expected results: jrcxz with 0 gives 2, with 3 gives 1; the call form with 4 gives 3 * 4 = 12.
  const TCase cases[] = {
      {RoutineJrcxzFirst, 0, 2}, {RoutineJrcxzFirst, 3, 1}, {RoutineCallFirst, 4, 12}};
  for (const TCase& c : cases) {
    const auto routineAddress = reinterpret_cast<uintptr_t>(c.routine);
    // If the block landed within rel32 reach the near forms would be built and the far ones left
    // untested, so the test is skipped.
    if (IsNear(farAddress, routineAddress, TCodeMode::Bits64)) {
      GTEST_SKIP() << "no memory farBlock from the program";
    }
    TTrampolineRequest request;
    const auto bytes = FirstBytes(c.routine);
    // The builder gets a copy of the bytes, the address they came from and the address the
    // trampoline will run at, so that it can rebuild relative targets for the new place.
    request.code = bytes;
    request.routineAddress = routineAddress;
    request.trampolineAddress = farAddress;
    auto trampoline = BuildTrampoline(request);
    ASSERT_TRUE(trampoline);
    std::memcpy(farBlock, trampoline->code.data(), trampoline->code.size());
    // Code written as data has to be flushed from the instruction cache before it is run.
    FlushInstructionCache(GetCurrentProcess(), farBlock, trampoline->code.size());
    EXPECT_EQ(AsRoutine(farBlock)(c.argument), c.expected);
  }
  VirtualFree(farBlock, 0, MEM_RELEASE);
}

TEST(ExecutableBlockTest, NearBlocksAreWithinReach) {
  const void* routine = reinterpret_cast<void*>(RoutineJrcxzFirst);
  TExecutableBlock block = TExecutableBlock::AllocateNear(routine, 4096);
  ASSERT_TRUE(block);
  EXPECT_TRUE(IsNear(reinterpret_cast<uintptr_t>(routine), block.Address(), TCodeMode::Bits64));
  // Both ends of the block must be within reach, so a trampoline anywhere in it can jump back to
  // the routine.
  EXPECT_TRUE(
      IsNear(reinterpret_cast<uintptr_t>(routine), block.Address() + 4096, TCodeMode::Bits64));
}

}  // namespace
}  // namespace tessalo::hooking
