#pragma once
// The running process's memory as the stack walker reads it. What the platform says
// about a region is kept for the length of one walk, so that a 100 KB stack costs a few
// queries instead of one per slot; make a new object for each walk.

#include <windows.h>

#include <vector>

#include "crash/stack/stack_memory.h"

namespace tessalo {

class TProcessMemory : public TStackMemory {
 public:
  TProcessMemory();

  size_t ReadableBytes(uint64_t address, size_t limit) override;
  // Copies from memory found readable; a region freed by another thread in between is
  // the one case this cannot guard against.
  bool Read(uint64_t address, void* buffer, size_t size) override;

 private:
  struct TRegion {
    uint64_t begin = 0;
    uint64_t end = 0;  // one past the last byte
    bool readable = false;
  };
  const TRegion* RegionAt(uint64_t address);

  std::vector<TRegion> regions_;  // sorted by begin, not overlapping
  uint64_t highestAddress_ = 0;   // of the process's part of the address space
};

}  // namespace tessalo
