#pragma once
// The blocks that are allocated now, in 64 doubly linked lists, each under its own
// lock. A thread links its blocks into the list its stack picks, so threads rarely meet
// at one lock; a block remembers its list, so any thread can unlink it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "crash/leaks/leak_block.h"
#include "crash/leaks/spin_lock.h"

namespace tessalo::leaks {

class TAllocatedBlocks {
 public:
  static constexpr size_t kShards = 64;

  // Links at the tail of the list that the calling thread's stack address picks.
  void Link(TBlockHeader* header, uintptr_t stackAddress);
  void Unlink(TBlockHeader* header);

  // Held around the end-of-program report: no block is linked or unlinked meanwhile.
  void LockAll();
  void UnlockAll();

  // The linked blocks in allocation order; only while all locks are held. The caller's
  // own allocations must not be linked meanwhile (the report switches linking off).
  std::vector<TBlockHeader*> Blocks() const;

  // Empties the lists without touching the blocks: after the report freed them. Only
  // while all locks are held.
  void ForgetAll();

  size_t Count() const;  // only while all locks are held, or in tests

  // Whether every list's links agree both ways and with its count. Allocates nothing,
  // so it may run while all locks are held.
  bool Consistent() const;

 private:
  struct alignas(64) TShard {
    TSpinLock lock;
    TBlockHeader* head = nullptr;
    TBlockHeader* tail = nullptr;
    size_t count = 0;
  };
  static size_t ShardOf(uintptr_t stackAddress);

  TShard shards_[kShards];
  std::atomic<uint64_t> sequence_{0};
};

}  // namespace tessalo::leaks
