/*
 * Owns memory that VirtualAlloc returns read-write; the caller fills it, then MakeExecutable
 * switches it to execute-read. AllocateNear asks VirtualQuery about the regions around a given
 * address, walking down first and then up, and tries free regions at allocation-granularity
 * boundaries that stay within reach of a 64-bit relative jump. Allocate takes memory anywhere. A
 * move hands ownership over and leaves the source empty, and destruction or move-assignment
 * releases the memory held.
 */
#include "crash/hooking/win32/executable_block.h"

#include <utility>

#include "crash/hooking/jump_encoding.h"

namespace tessalo::hooking {
namespace {

void* TryAllocateAt(uintptr_t address, size_t size) {
  return VirtualAlloc(reinterpret_cast<void*>(address), size, MEM_RESERVE | MEM_COMMIT,
                      PAGE_READWRITE);
}

// Rounds down to a multiple: 0x12345 with alignment 0x10000 gives 0x10000.
uintptr_t AlignDown(uintptr_t value, uintptr_t alignment) {
  return value / alignment * alignment;
}
uintptr_t AlignUp(uintptr_t value, uintptr_t alignment) {
  // AlignUp(0x10001, 0x10000) gives 0x20000, and an already aligned value stays as it is.
  return AlignDown(value + alignment - 1, alignment);
}

bool IsNearAddress(uintptr_t from, uintptr_t to) {
  return IsNear(from, to, TCodeMode::Bits64);
}

}  // namespace

TExecutableBlock::TExecutableBlock(TExecutableBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

TExecutableBlock& TExecutableBlock::operator=(TExecutableBlock&& other) noexcept {
  if (this != &other) {
    // The block held before is released here, so replacing it does not leak it.
    if (data_) {
      VirtualFree(data_, 0, MEM_RELEASE);
    }
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

TExecutableBlock::~TExecutableBlock() {
  if (data_) {
    VirtualFree(data_, 0, MEM_RELEASE);
  }
}

TExecutableBlock TExecutableBlock::AllocateNear(const void* address, size_t size) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const uintptr_t granularity = system.dwAllocationGranularity;
  const uintptr_t lowest = reinterpret_cast<uintptr_t>(system.lpMinimumApplicationAddress);
  const uintptr_t highest = reinterpret_cast<uintptr_t>(system.lpMaximumApplicationAddress);
  const auto origin = reinterpret_cast<uintptr_t>(address);

  // Downwards: the free regions below the address, each tried at its highest aligned start.
  for (uintptr_t probe = AlignDown(origin, granularity);
       probe > lowest && IsNearAddress(origin, probe);) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<void*>(probe), &info, sizeof info) == 0) {
      break;
    }
    const auto regionStart = reinterpret_cast<uintptr_t>(info.BaseAddress);
    if (info.State == MEM_FREE && info.RegionSize >= size) {
      // The block is placed at the top of the free region so it ends as close to the address as
      // the region allows. For example, a region at 0x10000000 of size 0x200000, with size 0x1000
      // and granularity 0x10000, gives 0x101FF000, rounded down to 0x101F0000.
      const uintptr_t candidate = AlignDown(regionStart + info.RegionSize - size, granularity);
      // Rounding down can fall below the region's start when the region is barely larger than
      // size. The start is tested for reach because below the address it is the farthest byte.
      if (candidate >= regionStart && candidate >= lowest && IsNearAddress(origin, candidate)) {
        if (void* data = TryAllocateAt(candidate, size)) {
          return TExecutableBlock(data, size);
        }
      }
    }
    // Stops here because regionStart - 1 would wrap around below zero.
    if (regionStart < granularity) {
      break;
    }
    // The next probe lies in the region just below the one examined.
    probe = AlignDown(regionStart - 1, granularity);
  }
  // Upwards: each free region tried at its lowest aligned start.
  for (uintptr_t probe = AlignUp(origin, granularity);
       probe < highest && IsNearAddress(origin, probe + size);) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(reinterpret_cast<void*>(probe), &info, sizeof info) == 0) {
      break;
    }
    const auto regionStart = reinterpret_cast<uintptr_t>(info.BaseAddress);
    const uintptr_t regionEnd = regionStart + info.RegionSize;
    if (info.State == MEM_FREE) {
      const uintptr_t candidate = AlignUp(regionStart, granularity);
      // Above the address the block's end is its farthest byte, so the end is tested for reach.
      if (candidate + size <= regionEnd && IsNearAddress(origin, candidate + size)) {
        if (void* data = TryAllocateAt(candidate, size)) {
          return TExecutableBlock(data, size);
        }
      }
    }
    // Moves on to the first granule boundary at or past the end of the region just examined.
    probe = AlignUp(regionEnd, granularity);
  }
  return {};
}

TExecutableBlock TExecutableBlock::Allocate(size_t size) {
  void* data = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  return data ? TExecutableBlock(data, size) : TExecutableBlock();
}

bool TExecutableBlock::MakeExecutable() {
  DWORD previous = 0;
  // On failure the block stays read-write and the caller gets false.
  if (!VirtualProtect(data_, size_, PAGE_EXECUTE_READ, &previous)) {
    return false;
  }
  FlushInstructionCache(GetCurrentProcess(), data_, size_);
  return true;
}

}  // namespace tessalo::hooking
