/*
 * Implements the byte-backed memory and module directory that the stack walk tests run on.
 * Segments are kept in a map by base address, and every access scans for the one segment that
 * holds the whole range, so a range that crosses from one segment into the next cannot be read or
 * written at once. Modules are kept the same way and are found by the length of their image span.
 */
#include "stack_fixtures.h"

#include <algorithm>
#include <cstring>

namespace tessalo::test {

std::vector<uint8_t>& TFixtureMemory::AddSegment(uint64_t base, size_t size) {
  // Adding at a base that already has a segment replaces it with zeros of the new size.
  auto& bytes = segments_[base];
  bytes.assign(size, 0);
  return bytes;
}

void TFixtureMemory::Write(uint64_t address, const std::vector<uint8_t>& bytes) {
  for (auto& [base, segment] : segments_) {
    // The whole range must fit in one segment; if none holds it, the write throws out_of_range.
    if (address >= base && address - base + bytes.size() <= segment.size()) {
      std::copy(bytes.begin(), bytes.end(), segment.begin() + (address - base));
      return;
    }
  }
  throw std::out_of_range("no segment for the bytes");
}

void TFixtureMemory::WriteSlot(uint64_t address, uint64_t value, size_t slotSize) {
  std::vector<uint8_t> bytes(slotSize);
  // Copies the low slotSize bytes of value in host byte order.
  std::memcpy(bytes.data(), &value, slotSize);
  Write(address, bytes);
}

void TFixtureMemory::Remove(uint64_t base, size_t size) {
  // Split the segment that holds the range into what lies before and after it.
  for (auto it = segments_.begin(); it != segments_.end(); ++it) {
    auto& [segmentBase, bytes] = *it;
    // Only a range that lies wholly inside one segment is removed; any other range changes
    // nothing. For example, removing 8 bytes at base+80 from a 2400-byte segment leaves 80 bytes
    // at base and 2312 at base+88.
    if (base >= segmentBase && base + size <= segmentBase + bytes.size()) {
      std::vector<uint8_t> after(bytes.begin() + (base - segmentBase + size), bytes.end());
      bytes.resize(base - segmentBase);
      if (!after.empty()) {
        // Inserting while iterating is harmless here because the function returns right after.
        segments_[base + size] = std::move(after);
      }
      return;
    }
  }
}

size_t TFixtureMemory::ReadableBytes(uint64_t address, size_t limit) {
  // Counts the calls that ask for 400 bytes or more, which the walk test treats as checks of a
  // whole block of slots.
  blockChecks += limit >= 400;
  for (const auto& [base, segment] : segments_) {
    if (address >= base && address - base < segment.size()) {
      // The readable length stops at the end of the segment that holds the address, even if
      // another segment follows directly.
      return std::min<size_t>(limit, segment.size() - (address - base));
    }
  }
  return 0;
}

bool TFixtureMemory::Read(uint64_t address, void* buffer, size_t size) {
  for (const auto& [base, segment] : segments_) {
    if (address >= base && address - base + size <= segment.size()) {
      std::memcpy(buffer, segment.data() + (address - base), size);
      return true;
    }
  }
  return false;
}

TFaultModuleInfo& TFixtureModules::Add(uint64_t base, std::span<const uint8_t> image) {
  auto& module = modules_[base];
  // A module added at an existing base replaces the earlier one, and every added module is a
  // library.
  module = std::make_unique<TFaultModuleInfo>();
  module->handle = base;
  module->image = image;
  module->kind = mkLibrary;
  return *module;
}

TFaultModuleInfo* TFixtureModules::ModuleOfAddress(uint64_t address) {
  for (auto& [base, module] : modules_) {
    // An address belongs to a module when it falls within the module's image span.
    if (address >= base && address - base < module->image.size()) {
      return module.get();
    }
  }
  return nullptr;
}

}  // namespace tessalo::test
