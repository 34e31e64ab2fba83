#pragma once
// Memory and modules made of bytes, for walks that need no process.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "crash/modules/module_directory.h"
#include "crash/stack/stack_memory.h"

namespace tessalo::test {

// Readable segments at chosen addresses; everything else is unreadable.
class TFixtureMemory : public TStackMemory {
 public:
  // A zero-filled segment; the returned bytes may be written until the walk.
  std::vector<uint8_t>& AddSegment(uint64_t base, size_t size);
  void Write(uint64_t address, const std::vector<uint8_t>& bytes);
  void WriteSlot(uint64_t address, uint64_t value, size_t slotSize = 8);
  // Makes a range unreadable again.
  void Remove(uint64_t base, size_t size);

  size_t ReadableBytes(uint64_t address, size_t limit) override;
  bool Read(uint64_t address, void* buffer, size_t size) override;

  int blockChecks = 0;  // ReadableBytes calls for a whole block of stack slots

 private:
  std::map<uint64_t, std::vector<uint8_t>> segments_;  // by base
};

// Modules over segments of a TFixtureMemory; their code size is fixed.
class TFixtureModules : public TModuleDirectory {
 public:
  TFaultModuleInfo& Add(uint64_t base, std::span<const uint8_t> image);
  TFaultModuleInfo* ModuleOfAddress(uint64_t address) override;
  uint32_t RoutineCodeSize(uint64_t) override { return routineSize; }
  std::unique_ptr<TDbgDebugInfoSource> OpenExternalSource(const TFaultModuleInfo&) override {
    return nullptr;
  }

  uint32_t routineSize = 0x80;

 private:
  std::map<uint64_t, std::unique_ptr<TFaultModuleInfo>> modules_;
};

}  // namespace tessalo::test
