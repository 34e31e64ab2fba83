/*
 * Builds and checks the guarded layout of a tracked block. UnderlyingSize says what to ask the
 * allocator for; PlaceBlock aligns the caller's memory inside that allocation, fills the header
 * and writes two guard words behind the caller's bytes; UnderlyingOf walks back from the header to
 * the address the allocator gave. CarriesGuard and FooterIntact read the guards in front of and
 * behind the caller's memory.
 */
#include "crash/leaks/leak_block.h"

#include <cstring>

namespace tessalo::leaks {
namespace {

void WriteFooter(TBlockHeader* header) {
  uint8_t* footer = static_cast<uint8_t*>(UserOf(header)) + header->size;
  const uint32_t guards[2] = {kBlockGuard, kBlockGuard};
  std::memcpy(footer, guards, sizeof guards);
}

}  // namespace

bool CarriesGuard(const void* user) {
  uint32_t guard = 0;
  // For a wrapped block these are the header's last 4 bytes, where PlaceBlock put the guard.
  std::memcpy(&guard, static_cast<const uint8_t*>(user) - sizeof guard, sizeof guard);
  return guard == kBlockGuard;
}

std::optional<size_t> UnderlyingSize(size_t size, size_t alignment) {
  // extra covers header, footer and the padding a larger alignment may need; e.g. alignment 64
  // adds 48 bytes beyond the 16 the allocator already gives.
  const size_t extra = kHeaderSize + kFooterSize + (alignment - kDefaultAlignment);
  if (size > SIZE_MAX - extra) {
    return std::nullopt;
  }
  return size + extra;
}

TBlockHeader* PlaceBlock(void* underlying, size_t size, size_t alignment) {
  const auto start = reinterpret_cast<uintptr_t>(underlying);
  // Rounds the first address after a header up to alignment. With the 608-byte header, start
  // 0x1000 and alignment 64 give user 0x1280 and leadingBytes 32; alignment 16 gives 0x1260 and 0.
  const uintptr_t user = (start + kHeaderSize + alignment - 1) & ~(uintptr_t{alignment} - 1);
  auto* header = reinterpret_cast<TBlockHeader*>(user - kHeaderSize);
  header->previous = nullptr;
  header->next = nullptr;
  header->size = size;
  header->sequence = 0;
  header->leadingBytes = static_cast<uint32_t>(user - kHeaderSize - start);
  header->state = bsAllocated;
  header->shard = 0;
  header->guard = kBlockGuard;
  WriteFooter(header);
  return header;
}

void* UnderlyingOf(TBlockHeader* header) {
  return reinterpret_cast<uint8_t*>(header) - header->leadingBytes;
}

bool FooterIntact(const TBlockHeader* header) {
  // The footer follows the caller's bytes, so its place depends on the requested size; memcpy
  // reads it at any alignment.
  const uint8_t* footer = reinterpret_cast<const uint8_t*>(header) + kHeaderSize + header->size;
  uint32_t guards[2] = {};
  std::memcpy(guards, footer, sizeof guards);
  return guards[0] == kBlockGuard && guards[1] == kBlockGuard;
}

}  // namespace tessalo::leaks
