/*
 * Tests TAllocatedBlocks, which links block headers under a stack address standing for their
 * thread. Blocks must come out in allocation order across lists after any unlinks, and eight
 * threads linking and unlinking at once must leave exactly the expected survivors with a matching
 * count. Listed holds every lock while it copies the list.
 */
#include "crash/leaks/allocated_blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace tessalo::leaks {
namespace {

uintptr_t StackAddress() {
  // The frame address lies in the calling thread's stack, so each thread links under its own
  // address.
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

std::vector<TBlockHeader*> Listed(TAllocatedBlocks& blocks) {
  blocks.LockAll();
  std::vector<TBlockHeader*> listed = blocks.Blocks();
  blocks.UnlockAll();
  return listed;
}

TEST(AllocatedBlocksTest, BlocksAreListedInAllocationOrderWhateverTheirList) {
  auto blocks = std::make_unique<TAllocatedBlocks>();
  std::vector<TBlockHeader> headers(6);
  for (size_t i = 0; i < headers.size(); ++i) {
    // Stack addresses a megabyte apart stand for different threads.
    blocks->Link(&headers[i], 0x100000 * (i + 1));
  }
  blocks->Unlink(&headers[0]);
  blocks->Unlink(&headers[3]);
  blocks->Unlink(&headers[5]);
  EXPECT_EQ(Listed(*blocks), (std::vector<TBlockHeader*>{&headers[1], &headers[2], &headers[4]}));
  blocks->Unlink(&headers[1]);
  blocks->Unlink(&headers[2]);
  blocks->Unlink(&headers[4]);
  EXPECT_TRUE(Listed(*blocks).empty());
  EXPECT_EQ(blocks->Count(), 0u);
}

TEST(AllocatedBlocksTest, EightThreadsLinkingAndUnlinkingLoseNothing) {
  auto blocks = std::make_unique<TAllocatedBlocks>();
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  constexpr int kKept = 50;  // each thread leaves these linked
  std::vector<std::vector<TBlockHeader>> headers(kThreads, std::vector<TBlockHeader>(kRounds));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        blocks->Link(&headers[t][i], StackAddress());
        // Every other block is freed at once, the rest one round later: the lists
        // change at both ends and in the middle.
        if (i % 2 == 0) {
          blocks->Unlink(&headers[t][i]);
        } else if (i >= 3 && i < kRounds - kKept) {
          // Odd blocks are unlinked two rounds late, from i = 3 until i reaches 19949, which frees
          // block 19947.
          blocks->Unlink(&headers[t][i - 2]);
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  const std::vector<TBlockHeader*> listed = Listed(*blocks);
  std::set<TBlockHeader*> expected;
  for (int t = 0; t < kThreads; ++t) {
    // The survivors are the odd i from 19949 to 19999: 26 per thread, 208 in all. Even blocks were
    // freed at once, and every earlier odd block was freed two rounds later.
    for (int i = kRounds - kKept - 2; i < kRounds; ++i) {
      if (i % 2 == 1) {
        expected.insert(&headers[t][i]);
      }
    }
  }
  EXPECT_EQ(std::set<TBlockHeader*>(listed.begin(), listed.end()), expected);
  EXPECT_EQ(listed.size(), expected.size());
  EXPECT_EQ(blocks->Count(), expected.size());
  EXPECT_TRUE(blocks->Consistent());
}

}  // namespace
}  // namespace tessalo::leaks
