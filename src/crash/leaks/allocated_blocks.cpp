/*
 * Tracks the live blocks in 64 shards, each a doubly linked list under its own spin lock. Link
 * picks the shard from the caller's stack address and appends; Unlink finds the shard from the
 * index stored in the header, so any thread can unlink. One atomic counter numbers the links
 * across shards, so Blocks can sort them back into allocation order. Blocks, ForgetAll and Count
 * read the lists without locking and rely on the caller holding LockAll.
 */
#include "crash/leaks/allocated_blocks.h"

#include <algorithm>

namespace tessalo::leaks {

size_t TAllocatedBlocks::ShardOf(uintptr_t stackAddress) {
  // Thread stacks lie at least 64 KB apart; mixing the bits above that spreads them.
  const uint64_t mixed = (static_cast<uint64_t>(stackAddress) >> 16) * 0x9E3779B97F4A7C15ull;
  // Keeping the top 6 bits of the product gives an index from 0 to 63, one per shard.
  return static_cast<size_t>(mixed >> 58);
}

void TAllocatedBlocks::Link(TBlockHeader* header, uintptr_t stackAddress) {
  const size_t index = ShardOf(stackAddress);
  header->shard = static_cast<uint8_t>(index);
  // Relaxed order suffices: the number only orders blocks for the report, and the lock hold
  // publishes it with the links.
  header->sequence = sequence_.fetch_add(1, std::memory_order_relaxed);
  TShard& shard = shards_[index];
  TSpinLockGuard guard(shard.lock);
  header->previous = shard.tail;
  header->next = nullptr;
  if (shard.tail != nullptr) {
    shard.tail->next = header;
  } else {
    shard.head = header;
  }
  shard.tail = header;
  ++shard.count;
}

void TAllocatedBlocks::Unlink(TBlockHeader* header) {
  // The modulo keeps any stored byte inside the array.
  TShard& shard = shards_[header->shard % kShards];
  TSpinLockGuard guard(shard.lock);
  if (header->previous != nullptr) {
    header->previous->next = header->next;
  } else {
    shard.head = header->next;
  }
  if (header->next != nullptr) {
    header->next->previous = header->previous;
  } else {
    shard.tail = header->previous;
  }
  header->previous = nullptr;
  header->next = nullptr;
  --shard.count;
}

void TAllocatedBlocks::LockAll() {
  // Every lock is taken, in array order.
  for (TShard& shard : shards_) {
    shard.lock.Lock();
  }
}

void TAllocatedBlocks::UnlockAll() {
  for (TShard& shard : shards_) {
    shard.lock.Unlock();
  }
}

std::vector<TBlockHeader*> TAllocatedBlocks::Blocks() const {
  std::vector<TBlockHeader*> blocks;
  // Count reads the counts unlocked, so the reservation is right only while all locks are held.
  blocks.reserve(Count());
  for (const TShard& shard : shards_) {
    for (TBlockHeader* block = shard.head; block != nullptr; block = block->next) {
      blocks.push_back(block);
    }
  }
  // Sorting by sequence merges the shards back into one allocation order.
  std::sort(blocks.begin(), blocks.end(),
            [](const TBlockHeader* a, const TBlockHeader* b) { return a->sequence < b->sequence; });
  return blocks;
}

void TAllocatedBlocks::ForgetAll() {
  for (TShard& shard : shards_) {
    shard.head = nullptr;
    shard.tail = nullptr;
    shard.count = 0;
  }
}

size_t TAllocatedBlocks::Count() const {
  size_t count = 0;
  for (const TShard& shard : shards_) {
    count += shard.count;
  }
  return count;
}

}  // namespace tessalo::leaks

namespace tessalo::leaks {

bool TAllocatedBlocks::Consistent() const {
  for (const TShard& shard : shards_) {
    size_t count = 0;
    const TBlockHeader* previous = nullptr;
    for (const TBlockHeader* block = shard.head; block != nullptr; block = block->next) {
      // The forward walk checks each back link, the state and the count; counting past shard.count
      // ends a list that loops.
      if (block->previous != previous || block->state != bsAllocated || ++count > shard.count) {
        return false;
      }
      previous = block;
    }
    if (previous != shard.tail || count != shard.count) {
      return false;
    }
  }
  return true;
}

}  // namespace tessalo::leaks
