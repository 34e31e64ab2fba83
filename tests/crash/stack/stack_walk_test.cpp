/*
 * Tests WalkStack, which scans the stack slots between stackBegin and stackEnd, treats each value
 * that ends a recognised call as a return address, and records entries for the call. Those entries
 * are resolved through the module directory and embedded debug info and placed at the call's
 * address, not the return address. The fixture builds, in one TFixtureMemory, a 64-bit program
 * with four routines linked by direct calls, an import jump stub leading to a library export, and
 * a row of "call rax" sites. Each test lays out slots with SetStack and checks the visible rows or
 * the entry addresses.
 */
#include "crash/stack/stack_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "crash/debuginfo/embedded/container_writer.h"
#include "stack_fixtures.h"

namespace tessalo {
namespace {

using test::TFixtureMemory;
using test::TFixtureModules;

// The program image is 0x3000 bytes at this base; code begins 0x1000 in, and the import pointer
// slot lies inside the same segment.
constexpr uint64_t kBase = 0x140000000;
constexpr uint64_t kCode = kBase + 0x1000;
constexpr uint64_t kImportPointer = kBase + 0x2800;
constexpr uint64_t kLibrary = 0x7ff800000000;
// SetStack puts the stack segment here, outside every module.
constexpr uint64_t kStack = 0x500000;

// Code offsets of the program's routines; each begins with a frame set-up.
constexpr uint32_t kOuter = 0x000, kMiddle = 0x100, kInner = 0x200, kLeftover = 0x300;
// So every return address from a call site is routine + 0x25.
constexpr uint32_t kCallSite = 0x20;   // in each routine, a call of 5 bytes
constexpr uint32_t kStartAt = 0x230;   // in Inner: where the walk starts
// Outer's call at 0x40 goes to the stub at 0x500, which jumps through kImportPointer.
constexpr uint32_t kStubCall = 0x040;  // in Outer: a call through an import jump stub
constexpr uint32_t kStub = 0x500;
// Eight two-byte "ff d0" sites at 0x600, 0x610 and so on; each return address is its site + 2.
constexpr uint32_t kRegisterCalls = 0x600;  // call rax at every 16 bytes

// push rbp; mov rbp, rsp.
const std::vector<uint8_t> kFrameSetUp = {0x55, 0x48, 0x89, 0xE5};

std::vector<uint8_t> CallRel32(uint64_t from, uint64_t to) {
  // rel32 counts from the end of the 5-byte call: from kCode+0x120 to kCode+0x200 gives 0x200 -
  // 0x125 = 0xdb, stored low byte first.
  const auto rel = static_cast<uint32_t>(to - (from + 5));
  return {0xE8, static_cast<uint8_t>(rel), static_cast<uint8_t>(rel >> 8),
          static_cast<uint8_t>(rel >> 16), static_cast<uint8_t>(rel >> 24)};
}

std::vector<uint8_t> JumpThroughPointer(uint64_t from, uint64_t pointer) {
  // jmp [rip+rel32] is 6 bytes long, so its offset counts from from+6.
  const auto rel = static_cast<uint32_t>(pointer - (from + 6));
  return {0xFF,
          0x25,
          static_cast<uint8_t>(rel),
          static_cast<uint8_t>(rel >> 8),
          static_cast<uint8_t>(rel >> 16),
          static_cast<uint8_t>(rel >> 24)};
}

// Embedded debug data of the program's unit "chain": the routines start at lines 10, 20,
// 30 and 40; a call site is 2 lines further, the walk's start in Inner 3.
std::unique_ptr<TEmbeddedDebugInfo> ChainDebugInfo() {
  TDebugNameWriter names(kEmbeddedVersion, "");
  TUnitRecordWriter unit(names, "chain", 10, 0);
  const std::pair<uint32_t, const char*> routines[] = {
      {kOuter, "Outer"}, {kMiddle, "Middle"}, {kInner, "Inner"}, {kLeftover, "Leftover"}};
  int32_t line = 10;
  for (const auto& [start, name] : routines) {
    const std::vector<std::string> parts = {"", name};
    unit.MoveTo(start, line, &parts);
    if (start == kInner) {
      unit.MoveTo(kStartAt, line + 3);
    } else {
      unit.MoveTo(start + kCallSite, line + 2);
      unit.MoveTo(start + kCallSite + 5, line + 3);
    }
    line += 10;
  }
  return std::make_unique<TEmbeddedDebugInfo>(DebugBlockOf(kEmbeddedVersion, {unit.Finish(0x400)}),
                                              kEmbeddedVersion, "", true);
}

// A program whose routines call each other, and a library with one exported routine
// that the program calls through an import jump stub.
class StackWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Code, stub and import pointer all live in this one segment, and the module's image is a span
    // over the same bytes.
    std::vector<uint8_t>& program = memory_.AddSegment(kBase, 0x3000);
    for (uint32_t routine : {kOuter, kMiddle, kInner, kLeftover}) {
      memory_.Write(kCode + routine, kFrameSetUp);
    }
    memory_.Write(kCode + kOuter + kCallSite,
                  CallRel32(kCode + kOuter + kCallSite, kCode + kMiddle));
    memory_.Write(kCode + kMiddle + kCallSite,
                  CallRel32(kCode + kMiddle + kCallSite, kCode + kInner));
    memory_.Write(kCode + kLeftover + kCallSite,
                  CallRel32(kCode + kLeftover + kCallSite, kCode + kInner));
    memory_.Write(kCode + kStubCall, CallRel32(kCode + kStubCall, kCode + kStub));
    memory_.Write(kCode + kStub, JumpThroughPointer(kCode + kStub, kImportPointer));
    // The stub therefore leads from kCode+0x500 to the export at kLibrary+0x1000.
    memory_.WriteSlot(kImportPointer, kLibrary + 0x1000);
    for (int i = 0; i < 8; ++i) {
      memory_.Write(kCode + kRegisterCalls + 16 * i, {0xFF, 0xD0});
    }
    TFaultModuleInfo& programModule = modules_.Add(kBase, program);
    // Only the program has embedded debug info, so library entries can be named only from its
    // export table.
    programModule.embedded = ChainDebugInfo();

    std::vector<uint8_t>& library = memory_.AddSegment(kLibrary, 0x2000);
    // sub rsp, 40 as the export's first instruction.
    memory_.Write(kLibrary + 0x1000, {0x48, 0x83, 0xEC, 0x28});  // sub rsp, 40
    TFaultModuleInfo& libraryModule = modules_.Add(kLibrary, library);
    libraryModule.exports = TFaultFunctionsList({{"ImportedRoutine", kLibrary + 0x1000, {}}});
  }

  // A stack of the given slots from kStack on.
  void SetStack(const std::vector<uint64_t>& slots, size_t size = 0) {
    // The segment is at least as large as the slots; a larger size leaves zero-filled slots after
    // them.
    memory_.AddSegment(kStack, std::max(size, slots.size() * 8));
    for (size_t i = 0; i < slots.size(); ++i) {
      memory_.WriteSlot(kStack + 8 * i, slots[i]);
    }
  }

  // Thread 7 lets the tests check that every entry is stamped with the walk's thread.
  TStackWalkParameters Walk(uint64_t stackSize) const {
    TStackWalkParameters parameters;
    parameters.stackBegin = kStack;
    parameters.stackEnd = kStack + stackSize;
    parameters.threadId = 7;
    return parameters;
  }

  // The address just after the routine's 5-byte call at kCallSite.
  static uint64_t ReturnFrom(uint32_t routine) { return kCode + routine + kCallSite + 5; }
  static uint64_t RegisterCallReturn(int i) { return kCode + kRegisterCalls + 16 * i + 2; }

  // The shown rows as "routine:line".
  static std::vector<std::string> Rows(const TFaultStackList& list) {
    std::vector<std::string> rows;
    for (const TFaultStackEntry& entry : list) {
      if (IsVisible(entry)) {
        // Hidden entries stay in the list and are skipped only here.
        rows.push_back(entry.routineName + ":" + std::to_string(entry.line));
      }
    }
    return rows;
  }

  TFixtureMemory memory_;
  TFixtureModules modules_;
};

TEST_F(StackWalkTest, TheChainOfCallsFromTheStartAddress) {
  // The slots 0x1234, 0 and kStack+0x40 follow no call and add nothing, so only Middle's and
  // Outer's return addresses give calls.
  SetStack({0x1234, ReturnFrom(kMiddle), 0, ReturnFrom(kOuter), kStack + 0x40});
  TStackWalkParameters parameters = Walk(5 * 8);
  parameters.startAddress = kCode + kStartAt;
  TFaultStackList list;
  // Expected rows: the start (Inner:33), Inner:30 as the target of Middle's call, Middle's call
  // (Middle:22), Middle:20 as the target of Outer's call, and Outer's call (Outer:12).
  WalkStack(list, memory_, modules_, parameters);
  // Each direct call also names the routine it entered, at its first line.
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Inner:33", "Inner:30", "Middle:22", "Middle:20",
                                                  "Outer:12"}));
  ASSERT_GE(list.Count(), 1u);
  // Only the entry for startAddress carries isStart.
  EXPECT_EQ(list[0].isStart, 1);
  EXPECT_EQ(list[0].address, kCode + kStartAt);
  for (const TFaultStackEntry& entry : list) {
    EXPECT_EQ(entry.threadId, 7u);
    EXPECT_EQ(entry.running, 1);
  }
  // list[2] is the Middle:22 entry, placed at kMiddle+0x20, five bytes before its return address.
  EXPECT_EQ(list[2].address, kCode + kMiddle + kCallSite) << "the call, not its return address";
}

TEST_F(StackWalkTest, AStaleReturnAddressBetweenTwoFramesIsHidden) {
  // Leftover also calls Inner, so its return address looks like a real frame, but it lies between
  // Middle's frame and Outer's call into Middle.
  SetStack({ReturnFrom(kMiddle), ReturnFrom(kLeftover), ReturnFrom(kOuter)});
  TStackWalkParameters parameters = Walk(3 * 8);
  parameters.startAddress = kCode + kStartAt;
  TFaultStackList list;
  WalkStack(list, memory_, modules_, parameters);
  EXPECT_EQ(Rows(list),
            (std::vector<std::string>{"Inner:33", "Middle:22", "Middle:20", "Outer:12"}));
  // Seven entries: the start plus, for each of the three direct calls, the call and its target.
  EXPECT_EQ(list.Count(), 7u) << "hidden entries stay in the list";
}

TEST_F(StackWalkTest, ACallThroughAnImportStubNamesTheImportedRoutineFirst) {
  // The one slot is the return from Outer's call into the stub.
  SetStack({kCode + kStubCall + 5});
  TFaultStackList followed;
  // Following the stub gives the export as the call's target, listed before Outer's call.
  WalkStack(followed, memory_, modules_, Walk(8));
  ASSERT_EQ(followed.Count(), 2u);
  EXPECT_EQ(followed[0].routineName, "ImportedRoutine");
  EXPECT_EQ(followed[0].address, kLibrary + 0x1000);
  EXPECT_EQ(followed[1].routineName, "Outer");
  EXPECT_EQ(followed[1].address, kCode + kStubCall);

  TStackWalkParameters parameters = Walk(8);
  // Without following, the call into the stub yields only the call entry itself.
  parameters.followThunks = false;
  TFaultStackList direct;
  WalkStack(direct, memory_, modules_, parameters);
  ASSERT_EQ(direct.Count(), 1u);
  EXPECT_EQ(direct[0].routineName, "Outer");
}

TEST_F(StackWalkTest, CallsWhoseTargetOrPointerCannotBeReadAreNoCalls) {
  constexpr uint64_t kSites = kCode + 0x700;
  // kBase+0x100000 lies in no segment, so the call's target cannot be read.
  memory_.Write(kSites, CallRel32(kSites, kBase + 0x100000));          // target unreadable
  // call [rip+0x40000000] points far outside every segment.
  memory_.Write(kSites + 0x10, {0xFF, 0x15, 0x00, 0x00, 0x00, 0x40});  // pointer unreadable
  // The offset 0x10da counts from the end at code offset 0x726, giving 0x1726 + 0x10da = 0x2800,
  // which is kImportPointer, a readable slot in the image.
  memory_.Write(kSites + 0x20, {0xFF, 0x15, 0xDA, 0x10, 0x00, 0x00});  // pointer in the image
  SetStack({kSites + 5, kSites + 0x16, kSites + 0x26});
  TStackWalkParameters parameters = Walk(3 * 8);
  // With debug info off, the one accepted call is described by its module only.
  parameters.useDebugInfo = false;
  TFaultStackList list;
  WalkStack(list, memory_, modules_, parameters);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list[0].address, kSites + 0x20);
  EXPECT_EQ(list[0].detail, TLocationDetail::Module);
  EXPECT_EQ(list[0].module, modules_.ModuleOfAddress(kBase));
}

TEST_F(StackWalkTest, SkipAndMaximumChooseAmongAcceptedEntries) {
  std::vector<uint64_t> slots;
  for (int i = 0; i < 8; ++i) {
    slots.push_back(RegisterCallReturn(i));
  }
  SetStack(slots);
  struct {
    int skip, maximum;
    std::vector<int> kept;  // which calls
  } cases[] = {{2, 3, {2, 3, 4}}, {-1, 0, {0, 1, 2, 3, 4, 5, 6, 7}}, {0, 2, {0, 1}}, {7, 5, {7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("skip " + std::to_string(c.skip) + ", maximum " + std::to_string(c.maximum));
    TStackWalkParameters parameters = Walk(slots.size() * 8);
    parameters.skip = c.skip;
    parameters.maximum = c.maximum;
    TFaultStackList list;
    WalkStack(list, memory_, modules_, parameters);
    std::vector<uint64_t> expected;
    for (int i : c.kept) {
      // Entries sit at the call site, two bytes before each return address.
      expected.push_back(RegisterCallReturn(i) - 2);
    }
    std::vector<uint64_t> found;
    for (const TFaultStackEntry& entry : list) {
      found.push_back(entry.address);
    }
    EXPECT_EQ(found, expected);
  }
}

TEST_F(StackWalkTest, OnlyAcceptedLevelsAreKept) {
  // Readable code that no module covers.
  constexpr uint64_t kOutsideEveryModule = 0x600000;
  memory_.AddSegment(kOutsideEveryModule, 0x100);
  memory_.Write(kOutsideEveryModule + 0x10, {0xFF, 0xD0});
  SetStack({RegisterCallReturn(0), kOutsideEveryModule + 0x12});
  TStackWalkParameters parameters = Walk(2 * 8);
  // Neither call resolves to a line, so with only bit 4 accepted the walk keeps nothing.
  parameters.acceptedLevels = 1u << 4;  // lines only
  TFaultStackList list;
  WalkStack(list, memory_, modules_, parameters);
  EXPECT_TRUE(list.Empty()) << "a call in no unit, and one in no module";
  // The list is still empty, so the count comes from this walk alone.
  parameters.acceptedLevels = kReportLevels;
  WalkStack(list, memory_, modules_, parameters);
  EXPECT_EQ(list.Count(), 2u);
}

TEST_F(StackWalkTest, AStackDeeperThanTheLimitIsCut) {
  // Slots at offset 0 and kMaxScannedStack-8 lie within the scan limit; those at kMaxScannedStack
  // and deep-8 lie beyond it.
  const size_t deep = 2 * kMaxScannedStack;
  SetStack({}, deep);
  memory_.WriteSlot(kStack, RegisterCallReturn(0));
  memory_.WriteSlot(kStack + kMaxScannedStack - 8, RegisterCallReturn(1));
  memory_.WriteSlot(kStack + kMaxScannedStack, RegisterCallReturn(2));
  memory_.WriteSlot(kStack + deep - 8, RegisterCallReturn(3));
  TFaultStackList list;
  WalkStack(list, memory_, modules_, Walk(deep));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0].address, RegisterCallReturn(0) - 2);
  EXPECT_EQ(list[1].address, RegisterCallReturn(1) - 2);
  // The expected count is the scanned bytes over the bytes in a block of kSlotsPerBlock 8-byte
  // slots.
  EXPECT_EQ(memory_.blockChecks, static_cast<int>(kMaxScannedStack / (kSlotsPerBlock * 8)))
      << "readability is checked once per block of slots";
}

TEST_F(StackWalkTest, AListHoldsAtMost1024Entries) {
  // Every slot holds a return address, so the walk finds more calls than the list can take; the
  // list stops at kMaxEntries, and a second walk into the full list adds none.
  std::vector<uint64_t> slots(kMaxScannedStack / 8);
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i] = RegisterCallReturn(static_cast<int>(i % 8));
  }
  SetStack(slots);
  TFaultStackList list;
  WalkStack(list, memory_, modules_, Walk(slots.size() * 8));
  EXPECT_EQ(list.Count(), TFaultStackList::kMaxEntries);
  WalkStack(list, memory_, modules_, Walk(slots.size() * 8));
  EXPECT_EQ(list.Count(), TFaultStackList::kMaxEntries) << "a second walk adds nothing";
}

TEST_F(StackWalkTest, UnreadableSlotsAreSkippedOneByOne) {
  std::vector<uint64_t> slots(300, 0);
  slots[5] = RegisterCallReturn(0);
  slots[20] = RegisterCallReturn(1);
  slots[150] = RegisterCallReturn(2);
  slots[250] = RegisterCallReturn(3);
  SetStack(slots);
  // Each Remove splits the stack segment, so slot reads on both sides of the hole still succeed.
  memory_.Remove(kStack + 10 * 8, 8);    // one slot in the first block
  memory_.Remove(kStack + 200 * 8, 80);  // ten slots at the start of the third
  TFaultStackList list;
  WalkStack(list, memory_, modules_, Walk(slots.size() * 8));
  std::vector<uint64_t> found;
  for (const TFaultStackEntry& entry : list) {
    // Adding 2 turns each call-site address back into its return address.
    found.push_back(entry.address + 2);
  }
  // Returns after each unreadable range are still found, so the walk does not stop at an
  // unreadable slot.
  EXPECT_EQ(found, (std::vector<uint64_t>{RegisterCallReturn(0), RegisterCallReturn(1),
                                          RegisterCallReturn(2), RegisterCallReturn(3)}));
}

TEST(StackWalk32Test, ThirtyTwoBitCodeHasFourByteSlotsAndItsOwnCallForms) {
  constexpr uint64_t kImage = 0x400000;
  constexpr uint64_t kPointer = kImage + 0x2000;
  constexpr uint64_t kStack32 = 0x120000;
  TFixtureMemory memory;
  TFixtureModules modules;
  // The 0x3000-byte image also holds the pointer slot at 0x2000.
  std::vector<uint8_t>& image = memory.AddSegment(kImage, 0x3000);
  modules.Add(kImage, image);
  memory.Write(kImage + 0x1010, {0xFF, 0xD0});                          // call eax
  // call [0x402000] uses an absolute address; kPointer holds kImage+0x1800.
  memory.Write(kImage + 0x1020, {0xFF, 0x15, 0x00, 0x20, 0x40, 0x00});  // call [402000h]
  // call [0x500000] reads a pointer from a place that is no segment.
  memory.Write(kImage + 0x1030, {0xFF, 0x15, 0x00, 0x00, 0x50, 0x00});  // call [500000h]
  memory.WriteSlot(kPointer, kImage + 0x1800, 4);
  memory.AddSegment(kStack32, 16);
  // The walk reads these as four 4-byte slots; the last, 0, is no return address.
  const uint64_t slots[] = {kImage + 0x1012, kImage + 0x1026, kImage + 0x1036, 0};
  for (size_t i = 0; i < 4; ++i) {
    memory.WriteSlot(kStack32 + 4 * i, slots[i], 4);
  }
  TStackWalkParameters parameters;
  parameters.stackBegin = kStack32;
  parameters.stackEnd = kStack32 + 16;
  parameters.codeMode = hooking::TCodeMode::Bits32;
  TFaultStackList list;
  WalkStack(list, memory, modules, parameters);
  std::vector<uint64_t> found;
  for (const TFaultStackEntry& entry : list) {
    found.push_back(entry.address);
  }
  // The call through an unreadable pointer is no call.
  EXPECT_EQ(found, (std::vector<uint64_t>{kImage + 0x1010, kImage + 0x1020}));
}

TEST_F(StackWalkTest, JumpStubsAreFollowedToTheirEnd) {
  constexpr uint64_t kSecondStub = kCode + 0x580;
  constexpr uint64_t kSecondPointer = kBase + 0x2810;
  memory_.Write(kSecondStub, JumpThroughPointer(kSecondStub, kSecondPointer));
  memory_.WriteSlot(kSecondPointer, kCode + kStub);  // a stub that leads to a stub
  // The second stub's pointer leads to the first stub, whose pointer leads to the export, so the
  // result is the export's address.
  EXPECT_EQ(FollowJumpStubs(memory_, kSecondStub, hooking::TCodeMode::Bits64), kLibrary + 0x1000);
  // An address that does not hold a stub comes back unchanged.
  EXPECT_EQ(FollowJumpStubs(memory_, kCode + kOuter, hooking::TCodeMode::Bits64), kCode + kOuter);
  // A stub that points at itself ends the chase.
  memory_.WriteSlot(kSecondPointer, kSecondStub);
  // With the stub pointing at itself, the stub's own address comes back.
  EXPECT_EQ(FollowJumpStubs(memory_, kSecondStub, hooking::TCodeMode::Bits64), kSecondStub);
}

}  // namespace
}  // namespace tessalo
