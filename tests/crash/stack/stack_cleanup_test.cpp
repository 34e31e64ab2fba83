/*
 * Tests CleanUpWalk and HideRepeatedReturns, which mark entries of a stack list hidden instead of
 * removing them. The first case hides a stale return address that lies between a routine's own
 * frame and the entry for that routine's start (linesIntoRoutine 0 at line detail) in the same
 * thread. Other cases hide the earlier of two equal return addresses close together within one
 * module. ListOf turns compact specs into a list, and Visibility reads IsVisible back for each
 * entry in order, so each case states the visibility it expects per entry.
 */
#include "crash/stack/stack_cleanup.h"

#include <gtest/gtest.h>

#include "crash/modules/fault_module_info.h"

#include <string>
#include <vector>

namespace tessalo {
namespace {

// Only the addresses of these two objects are used, to tell one module's entries from the other's.
TFaultModuleInfo gProgram;
TFaultModuleInfo gLibrary;

// One entry: its routine, lines into it, address, detail, module and thread.
struct TEntrySpec {
  TEntrySpec(std::string routine, int32_t linesIntoRoutine, uint64_t address,
             TLocationDetail detail = TLocationDetail::Line, TFaultModuleInfo* module = &gProgram,
             uint32_t threadId = 1)
      : routine(std::move(routine)),
        linesIntoRoutine(linesIntoRoutine),
        address(address),
        detail(detail),
        module(module),
        threadId(threadId) {}

  std::string routine;
  int32_t linesIntoRoutine;
  uint64_t address;
  TLocationDetail detail;
  TFaultModuleInfo* module;
  uint32_t threadId;
  // Not a constructor argument, so every spec entry is marked running.
  uint8_t running = 1;
};

TFaultStackList ListOf(const std::vector<TEntrySpec>& specs) {
  TFaultStackList list;
  for (const TEntrySpec& spec : specs) {
    TFaultStackEntry entry;
    entry.detail = spec.detail;
    entry.module = spec.module;
    entry.routineName = spec.routine;
    // Every entry gets the same unit file and line, so the cases tell entries apart only by
    // routine, linesIntoRoutine, address, detail, module and thread.
    entry.unitFile = "chain.cpp";
    entry.line = 10;
    entry.linesIntoRoutine = spec.linesIntoRoutine;
    entry.address = spec.address;
    entry.threadId = spec.threadId;
    entry.running = spec.running;
    list.Add(entry);
  }
  return list;
}

std::vector<bool> Visibility(const TFaultStackList& list) {
  std::vector<bool> visible;
  for (const TFaultStackEntry& entry : list) {
    visible.push_back(IsVisible(entry));
  }
  return visible;
}

struct TCleanUpCase {
  const char* name;
  std::vector<TEntrySpec> entries;
  std::vector<bool> visibleAfter;
};

TEST(StackCleanUpTest, HidesWhatCannotBeOnTheLiveChain) {
  // In the expected vectors the earlier entry of a repeated pair is the hidden one. A repeat
  // counts when the later entry is the next or second-next entry of the same module: Middle,
  // Inner, Middle hides the first Middle, but Middle, Inner, Outer, Middle hides nothing. A start
  // linked only by routine name, or a start whose routine has no frame of its own in the walk,
  // hides nothing.
  const TCleanUpCase cases[] = {
      {"a stale return between a routine's start and its own frame",
       {{"Inner", 3, 0x10},
        {"Middle", 2, 0x20},
        {"Leftover", 4, 0x30},
        {"Middle", 0, 0x18},  // the target of the call in Outer
        {"Outer", 2, 0x40}},
       {true, true, false, true, true}},
      {"a routine start with no frame of its own in the walk hides nothing",
       {{"Inner", 3, 0x10}, {"Leftover", 4, 0x30}, {"Middle", 0, 0x18}, {"Outer", 2, 0x40}},
       {true, true, true, true}},
      {"the link may be the end of another thread's walk",
       {{"Main", 2, 0x50, TLocationDetail::Line, &gProgram, 1},
        {"Leftover", 4, 0x30, TLocationDetail::Line, &gProgram, 2},
        {"Worker", 0, 0x60, TLocationDetail::Line, &gProgram, 2}},
       {true, false, true}},
      {"a start known by its routine name only links nothing",
       {{"Middle", 2, 0x20}, {"Leftover", 4, 0x30}, {"Middle", 0, 0x18, TLocationDetail::Routine}},
       {true, true, true}},
      {"the same return address twice in a row shows once",
       {{"Inner", 3, 0x10}, {"Middle", 2, 0x20}, {"Middle", 2, 0x20}, {"Outer", 2, 0x40}},
       {true, false, true, true}},
      {"also with a call target entry between the two",
       {{"Middle", 2, 0x20}, {"Inner", 1, 0x08}, {"Middle", 2, 0x20}},
       {false, true, true}},
      {"repeats are compared within one module",
       {{"Api", 2, 0x20, TLocationDetail::Routine, &gLibrary},
        {"Inner", 3, 0x10},
        {"Api", 2, 0x20, TLocationDetail::Routine, &gLibrary}},
       {false, true, true}},
      {"but not beyond the second entry of the module",
       {{"Middle", 2, 0x20}, {"Inner", 3, 0x10}, {"Outer", 2, 0x40}, {"Middle", 2, 0x20}},
       {true, true, true, true}},
      {"entries without a name are never compared",
       {{"", 0, 0x20, TLocationDetail::Module}, {"", 0, 0x20, TLocationDetail::Module}},
       {false, false}},
  };
  for (const TCleanUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFaultStackList list = ListOf(c.entries);
    // Index 0 makes the whole list the walk's own entries.
    CleanUpWalk(list, 0);
    EXPECT_EQ(Visibility(list), c.visibleAfter);
  }
}

// With 1 the walk's own entries begin at index 1, so the pair at indices 0 and 1 is not compared.
// With 0 the earlier entry of the pair is hidden.
TEST(StackCleanUpTest, TheFirstPassLooksAtTheWalksOwnEntriesOnly) {
  // An earlier walk's repeats are left to the pass over the whole list.
  TFaultStackList list = ListOf({{"Middle", 2, 0x20}, {"Middle", 2, 0x20}, {"Outer", 2, 0x40}});
  HideRepeatedReturns(list, 1);
  EXPECT_EQ(Visibility(list), (std::vector<bool>{true, true, true}));
  HideRepeatedReturns(list, 0);
  EXPECT_EQ(Visibility(list), (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace tessalo
