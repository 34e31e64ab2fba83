/*
 * Tests TFaultFunctionsList::Find, which maps an address to the routine that holds it. Routines
 * without a size are measured through a TCodeSizeMeasure callback.
 */
#include "crash/debuginfo/lookup/exported_functions.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

// Three routines of 0x20 bytes with gaps between them, given out of order.
TFaultFunctionsList ThreeRoutines() {
  return TFaultFunctionsList({{"c", 0x3000, {}}, {"a", 0x1000, {}}, {"b", 0x2000, {}}});
}

// Returns a measure that always reports the given size and counts its calls, so tests can see how
// often Find measures.
TCodeSizeMeasure FixedSize(uint32_t size, int* calls) {
  return [size, calls](uint64_t) {
    ++*calls;
    return size;
  };
}

TEST(ExportedFunctionsTest, FindsTheRoutineThatHoldsAnAddress) {
  struct Case {
    uint64_t address;
    const char* expected;  // nullptr: no routine
  };
  // With size 0x20, a routine covers its start through start + 0x20 inclusive: 0x1020 is in a,
  // while 0x1021 is in no routine.
  const Case cases[] = {
      {0x0fff, nullptr},         {0x1000, "a"}, {0x1010, "a"},     {0x1020, "a"},  // end included
      {0x1021, nullptr},         {0x2000, "b"}, {0x2fff, nullptr}, {0x3020, "c"}, {0x3021, nullptr},
      {0xffffffffffff, nullptr},
  };
  int calls = 0;
  TFaultFunctionsList list = ThreeRoutines();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address);
    const TFaultFunctionInfo* found = list.Find(c.address, FixedSize(0x20, &calls));
    if (c.expected == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, c.expected);
    }
  }
}

TEST(ExportedFunctionsTest, MeasuresEachRoutineOnceAndKeepsTheSize) {
  int calls = 0;
  TFaultFunctionsList list = ThreeRoutines();
  for (int i = 0; i < 5; ++i) {
    list.Find(0x2010, FixedSize(0x20, &calls));
    list.Find(0x3010, FixedSize(0x20, &calls));
  }
  // Ten lookups over three routines call the measure at most three times, and the measured size
  // stays in the entry.
  EXPECT_LE(calls, 3);
  EXPECT_EQ(list[1].codeSize, 0x20u);
}

TEST(ExportedFunctionsTest, OverlappingRoutinesAnswerWithTheLowest) {
  // A routine whose measured code runs into the next one.
  TFaultFunctionsList list({{"long", 0x1000, 0x800}, {"next", 0x1400, 0x10}});
  int calls = 0;
  // Given sizes are used as they stand, so 0x1404 lies in both routines, and the one with the
  // lower start wins.
  EXPECT_EQ(list.Find(0x1404, FixedSize(0, &calls))->name, "long");
  EXPECT_EQ(list.Find(0x1300, FixedSize(0, &calls))->name, "long");
}

TEST(ExportedFunctionsTest, EmptyListFindsNothing) {
  TFaultFunctionsList list;
  // An empty list gives null even when no measure is passed.
  EXPECT_EQ(list.Find(0x1000, nullptr), nullptr);
}

}  // namespace
}  // namespace tessalo
