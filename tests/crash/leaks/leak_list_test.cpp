/*
 * Tests the passes over a leak list. MergeEqualLeaks folds leaks of one size from one place,
 * MergeChildLeaks folds leaks made under an object's constructor into that object,
 * DropKnownAllocations removes expected allocations, KeepFirstLeaks caps the list, and TotalsOf
 * sums it. Data and Object build TLeak values, and Describe prints type, size, count and first
 * frame so each result is compared as one string.
 */
#include "crash/leaks/leak_list.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tessalo::leaks {
namespace {

TLeak Data(uint64_t size, std::vector<uint64_t> stack) {
  TLeak leak;
  leak.size = size;
  leak.stack = std::move(stack);
  return leak;
}

TLeak Object(std::string type, uint64_t size, std::vector<uint64_t> stack, uint64_t ctorCall) {
  TLeak leak = Data(size, std::move(stack));
  leak.typeName = std::move(type);
  leak.childAnchor[0] = ctorCall;
  // Anchor slot 0 is the constructor call and slot 1 is the allocation's second frame, or 0 when
  // the stack has a single frame.
  leak.childAnchor[1] = leak.stack.size() > 1 ? leak.stack[1] : 0;
  return leak;
}

std::string Describe(const std::vector<TLeak>& leaks) {
  std::ostringstream text;
  for (const TLeak& leak : leaks) {
    text << (leak.IsObject() ? leak.typeName : "Data") << " size=" << leak.size
         << " count=" << leak.count << " at " << std::hex
         << (leak.stack.empty() ? 0 : leak.stack[0]) << std::dec << "; ";
  }
  return text.str();
}

TEST(LeakListTest, LeaksFromOnePlaceWithOneSizeMerge) {
  std::vector<TLeak> leaks = {Data(64, {0x1010, 0x2000}),
                              Data(64, {0x1010, 0x2000}),
                              Data(32, {0x1010, 0x2000}),  // another size
                              Data(64, {0x1020, 0x2000}),  // another place
                              Data(64, {}),
                              Data(64, {}),  // no stack: nothing to compare
                              Data(64, {0x1010, 0x3000})};
  // The three 64-byte leaks whose first frame is 0x1010 merge into one with size 192 and count 3,
  // although the last one's second frame differs. The 32-byte leak at the same place stays apart,
  // and leaks without a stack never merge.
  MergeEqualLeaks(leaks);
  EXPECT_EQ(Describe(leaks),
            "Data size=192 count=3 at 1010; Data size=32 count=1 at 1010; "
            "Data size=64 count=1 at 1020; Data size=64 count=1 at 0; "
            "Data size=64 count=1 at 0; ")
      << "merged leaks keep the place of the first";
}

TEST(LeakListTest, LeaksMadeWhileAnObjectWasBuiltCountWithTheObject) {
  // The owner is allocated at 0x1010 in a routine called from 0x5000, its constructor
  // called at 0x1020; the list inside the constructor at 0x7000, and the list's own
  // buffer deeper still.
  std::vector<TLeak> leaks = {
      Object("TOwner", 24, {0x1010, 0x5000, 0x6000}, 0x1020),
      Object("TList", 32, {0x7000, 0x1020, 0x5000, 0x6000}, 0x7008),
      Data(40, {0x8000, 0x7008, 0x1020, 0x5000, 0x6000}),
      Data(16, {0x1030, 0x5000, 0x6000}),  // allocated after the object, same caller
      Data(8, {0x9000, 0x1020, 0x5001}),   // the constructor's call, another caller
  };
  // TList's stack holds 0x1020 followed by 0x5000, the owner's anchor, so it joins TOwner. The
  // buffer holds 0x7008, TList's anchor, so it joins as well, giving 24 + 32 + 40 = 96. The 8-byte
  // leak has 0x1020 followed by 0x5001 and stays apart.
  MergeChildLeaks(leaks);
  EXPECT_EQ(Describe(leaks),
            "TOwner size=96 count=1 at 1010; Data size=16 count=1 at 1030; "
            "Data size=8 count=1 at 9000; ");
}

TEST(LeakListTest, TheAnchorCountsOnlyWithinTheFirstSlotsOfAChild) {
  std::vector<uint64_t> deep(kChildAnchorSlots, 0x4000);
  deep.push_back(0x1020);
  deep.push_back(0x5000);
  std::vector<uint64_t> justInside(kChildAnchorSlots - 1, 0x4000);
  justInside.push_back(0x1020);
  justInside.push_back(0x5000);
  std::vector<TLeak> leaks = {Object("TOwner", 24, {0x1010, 0x5000}, 0x1020), Data(8, deep),
                              Data(4, justInside)};
  // 0x1020 at index kChildAnchorSlots is not counted, but at index kChildAnchorSlots - 1 it is: 24
  // + 4 = 28.
  MergeChildLeaks(leaks);
  EXPECT_EQ(Describe(leaks), "TOwner size=28 count=1 at 1010; Data size=8 count=1 at 4000; ");
}

TEST(LeakListTest, AnObjectWhoseStackEndsAtItsCallerAnchorsOnItsConstructorCallAlone) {
  std::vector<TLeak> leaks = {Object("TOwner", 24, {0x1010}, 0x1020), Data(8, {0x7000, 0x1020}),
                              Data(4, {0x7000, 0x1030})};
  // The anchor's second slot is 0, so 0x1020 matches as the last frame; 0x1030 does not match.
  MergeChildLeaks(leaks);
  EXPECT_EQ(Describe(leaks), "TOwner size=32 count=1 at 1010; Data size=4 count=1 at 7000; ");
}

TEST(LeakListTest, KnownOneTimeAllocationsAreDroppedByTheirCount) {
  std::vector<TLeak> leaks = {Object("TOnce", 8, {0x10}, 0),
                              Object("TOnce", 8, {0x20}, 0),
                              Object("TAll", 8, {0x30}, 0),
                              Object("TAll", 8, {0x40}, 0),
                              Object("TForm", 400, {0x50}, 0),
                              Data(60, {0x60}),
                              Data(60, {0x70}),
                              Data(32, {0x80}),
                              Data(32, {0x90}),
                              Data(32, {0xA0})};
  // One TOnce is dropped, the first one listed, and every TAll is dropped. Because a TForm leaked,
  // the earliest 60-byte block and the two earliest 32-byte blocks are dropped too.
  DropKnownAllocations(leaks, {{"TOnce", 1}, {"TAll", -1}}, "TForm");
  EXPECT_EQ(Describe(leaks),
            "TOnce size=8 count=1 at 20; TForm size=400 count=1 at 50; "
            "Data size=60 count=1 at 70; Data size=32 count=1 at a0; ");
}

TEST(LeakListTest, WithoutALeakedFormItsBlocksStay) {
  std::vector<TLeak> leaks = {Data(60, {0x60}), Data(32, {0x80})};
  DropKnownAllocations(leaks, {}, "TForm");
  EXPECT_EQ(leaks.size(), 2u);
}

TEST(LeakListTest, AtMostTheLimitIsKept) {
  std::vector<TLeak> leaks(kMaxLeaks + 5, Data(1, {0x10}));
  KeepFirstLeaks(leaks);
  // The expected count is the literal 1025, not kMaxLeaks.
  EXPECT_EQ(leaks.size(), 1025u);
}

TEST(LeakListTest, TotalsNameTheCommonAddressOnlyWhenAllLeaksShareIt) {
  TLeak merged = Data(128, {0x10});
  merged.count = 2;
  EXPECT_EQ(TotalsOf({merged, Data(8, {0x10, 0x20})}).commonAddress, 0x10u);
  const TLeakTotals totals = TotalsOf({merged, Data(8, {0x30})});
  // 128 + 8 = 136 bytes, and the count adds the merged leak's 2 to 1. The common address is 0
  // because the first frames 0x10 and 0x30 differ.
  EXPECT_EQ(totals.size, 136u);
  EXPECT_EQ(totals.count, 3u);
  EXPECT_EQ(totals.commonAddress, 0u);
  EXPECT_EQ(TotalsOf({}).size, 0u);
}

}  // namespace
}  // namespace tessalo::leaks
