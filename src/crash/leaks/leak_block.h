#pragma once
// The layout of a block allocated while leak detection is on: a header in front of the
// caller's memory and a footer behind it. The header's size is a multiple of 16, so the
// caller's memory keeps the 16-byte alignment the allocator gives.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tessalo::leaks {

inline constexpr uint32_t kBlockGuard = 0x100FAB10;
inline constexpr size_t kStackSlots = 35;
inline constexpr size_t kFooterSize = 8;
inline constexpr size_t kDefaultAlignment = 16;

enum TBlockState : uint8_t { bsAllocated = 0, bsFreed = 1, bsRemoved = 2 };

struct TBlockHeader {
  TBlockHeader* previous;
  TBlockHeader* next;
  uint64_t size;      // as requested
  uint64_t sequence;  // allocation order, for a report in that order
  // Bytes from the start of the underlying allocation to this header: more than 0 only
  // for blocks aligned beyond 16 bytes.
  uint32_t leadingBytes;
  uint8_t state;
  uint8_t shard;  // the list part that holds the block
  uint8_t reserved[2];
  uint64_t firstStack[kStackSlots];   // raw slots of the caller's stack
  uint64_t secondStack[kStackSlots];  // return addresses along the frame-pointer chain
  uint32_t reserved2;
  uint32_t guard;  // the last 4 bytes of the header
};

inline constexpr size_t kHeaderSize = sizeof(TBlockHeader);
static_assert(kHeaderSize % 16 == 0, "the caller's memory must stay 16-byte aligned");
static_assert(offsetof(TBlockHeader, guard) == kHeaderSize - 4);

inline void* UserOf(TBlockHeader* header) {
  return reinterpret_cast<uint8_t*>(header) + kHeaderSize;
}

inline TBlockHeader* HeaderOf(void* user) {
  return reinterpret_cast<TBlockHeader*>(static_cast<uint8_t*>(user) - kHeaderSize);
}

// Whether the 4 bytes in front of the caller's memory hold the guard. Those bytes are
// the allocator's own bookkeeping for a block that was not made by the wrapper, so
// reading them is safe for any block the allocator handed out.
bool CarriesGuard(const void* user);

// What the underlying allocator must be asked for; none when the size overflows.
// alignment is a power of two, at least 16.
std::optional<size_t> UnderlyingSize(size_t size, size_t alignment);

// Lays the header and footer into an underlying allocation of UnderlyingSize bytes;
// the stacks are left to the caller. Returns the header.
TBlockHeader* PlaceBlock(void* underlying, size_t size, size_t alignment);

// The start of the underlying allocation of a block.
void* UnderlyingOf(TBlockHeader* header);

bool FooterIntact(const TBlockHeader* header);

}  // namespace tessalo::leaks
