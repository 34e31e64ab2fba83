/*
 * Answers the stack walker's questions about the running process's own memory from a sorted cache
 * of regions, filled on demand by VirtualQuery. RegionAt is the one place that queries the
 * platform. ReadableBytes chains consecutive regions through it, and Read copies only when the
 * whole range was found readable. Cached regions never expire, so the answers hold only while the
 * memory layout stays the same.
 */
#include "crash/stack/win32/process_memory.h"

#include <algorithm>
#include <cstring>

namespace tessalo {
namespace {

// A region counts only when it is committed, is neither a guard page nor no-access, and has at
// least one protection that allows reading.
bool IsReadableRegion(const MEMORY_BASIC_INFORMATION& region) {
  if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) {
    return false;
  }
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return (region.Protect & kReadable) != 0;
}

}  // namespace

TProcessMemory::TProcessMemory() {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  highestAddress_ = reinterpret_cast<uint64_t>(system.lpMaximumApplicationAddress);
}

// Finds the cached region that holds the address; otherwise queries the platform and caches the
// result in sorted position. The returned pointer lies inside regions_ and the next insertion
// invalidates it, so callers must use it before calling again.
const TProcessMemory::TRegion* TProcessMemory::RegionAt(uint64_t address) {
  if (address > highestAddress_) {
    return nullptr;  // stacks hold many such values (-1, flags): no query for them
  }
  // upper_bound gives the first region that starts above the address, so the region just before it
  // is the only one that can contain the address.
  auto after = std::upper_bound(regions_.begin(), regions_.end(), address,
                                [](uint64_t a, const TRegion& r) { return a < r.begin; });
  if (after != regions_.begin() && address < std::prev(after)->end) {
    return &*std::prev(after);
  }
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof(info)) == 0) {
    return nullptr;
  }
  TRegion region;
  region.begin = reinterpret_cast<uint64_t>(info.BaseAddress);
  region.end = region.begin + info.RegionSize;
  region.readable = IsReadableRegion(info);
  if (address < region.begin || address >= region.end) {
    return nullptr;
  }
  auto at = std::upper_bound(regions_.begin(), regions_.end(), region.begin,
                             [](uint64_t a, const TRegion& r) { return a < r.begin; });
  return &*regions_.insert(at, region);
}

// Follows regions end to end from the address until one is unreadable or unknown, or the limit is
// passed. Example: from 0x10F00 with limit 0x400, a readable region ending at 0x11000 followed by
// an unreadable one gives 0x100.
size_t TProcessMemory::ReadableBytes(uint64_t address, size_t limit) {
  uint64_t position = address;
  while (position - address < limit) {
    const TRegion* region = RegionAt(position);
    if (region == nullptr || !region->readable) {
      break;
    }
    position = region->end;
  }
  // The last region may reach past the limit, hence the clamp.
  return static_cast<size_t>(std::min<uint64_t>(position - address, limit));
}

bool TProcessMemory::Read(uint64_t address, void* buffer, size_t size) {
  if (ReadableBytes(address, size) != size) {
    return false;
  }
  std::memcpy(buffer, reinterpret_cast<const void*>(address), size);
  return true;
}

}  // namespace tessalo
