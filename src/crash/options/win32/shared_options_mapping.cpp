#include "crash/options/win32/shared_options_mapping.h"

#include <algorithm>
#include <cstring>

#include "crash/options/win32/mapped_view.h"

namespace tessalo {
namespace {

constexpr size_t kSizeFieldBytes = 4;
constexpr size_t kMarkerOffset = 4;
constexpr size_t kCapacityStep = 64 * 1024;

// Room to grow: options are changed at run time, and a mapping cannot be enlarged while
// another module holds it open.
size_t CapacityFor(size_t size) {
  return (size * 2 + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
}

uint32_t SizeField(const uint8_t* block) {
  uint32_t size = 0;
  for (int i = static_cast<int>(kSizeFieldBytes) - 1; i >= 0; --i) {
    size = size << 8 | block[i];
  }
  return size;
}

}  // namespace

std::string SharedOptionsBlockNameOf(HMODULE module) {
  return SharedOptionsBlockName(GetCurrentProcessId(), reinterpret_cast<uintptr_t>(module));
}

bool TSharedOptionsMapping::EnsureCapacity(size_t size) {
  if (mapping_ && capacity_ >= size) {
    return true;
  }
  mapping_.Reset();
  capacity_ = 0;
  size_t wanted = CapacityFor(size);
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                      static_cast<DWORD>(static_cast<uint64_t>(wanted) >> 32),
                                      static_cast<DWORD>(wanted), name_.c_str());
  if (mapping == nullptr) {
    return false;
  }
  mapping_.Reset(mapping);
  // Another module may have made the mapping already, with a size of its own.
  TMappedView view(mapping_.Get(), FILE_MAP_READ);
  capacity_ = view.IsValid() ? view.Size() : 0;
  return capacity_ >= size;
}

bool TSharedOptionsMapping::Store(std::span<const uint8_t> block) {
  if (block.size() <= kMarkerOffset || !EnsureCapacity(block.size())) {
    return false;
  }
  TMappedView view(mapping_.Get(), FILE_MAP_WRITE);
  if (!view.IsValid() || view.Size() < block.size()) {
    return false;
  }
  // A reader in another thread sees no marker while the block is half written.
  uint8_t* target = view.Address();
  target[kMarkerOffset] = 0;
  std::memcpy(target + kMarkerOffset + 1, block.data() + kMarkerOffset + 1,
              block.size() - kMarkerOffset - 1);
  std::memcpy(target, block.data(), kSizeFieldBytes);
  target[kMarkerOffset] = block[kMarkerOffset];
  return true;
}

std::vector<uint8_t> TSharedOptionsMapping::Load() {
  UniqueHandle mapping(OpenFileMappingA(FILE_MAP_READ, FALSE, name_.c_str()));
  if (!mapping) {
    return {};
  }
  TMappedView view(mapping.Get(), FILE_MAP_READ);
  if (!view.IsValid() || view.Size() < kSizeFieldBytes) {
    return {};
  }
  size_t size = std::min<size_t>(SizeField(view.Address()), view.Size());
  return std::vector<uint8_t>(view.Address(), view.Address() + size);
}

}  // namespace tessalo
