#pragma once
// The memory manager that all modules of the process share: the first module that
// starts leak detection registers a private window class that points at its manager
// record; a later module that finds the class allocates through that record, so that
// one list holds the blocks of every module.

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tessalo::leaks {

inline constexpr uint32_t kManagerRecordMagic = 0x4C45414B;

struct TLeakManagerRecord {
  uint32_t magic = kManagerRecordMagic;
  uint32_t size = sizeof(TLeakManagerRecord);
  void* (*allocate)(size_t size, size_t alignment, const uint64_t* frame) = nullptr;
  void (*release)(void* user, size_t alignment) = nullptr;
  uint8_t flags = 0;
};

inline constexpr char kSharedManagerClass[] = "TessaloSharedLeakManager";

// The record registered by another module of the process, or null.
TLeakManagerRecord* FindSharedManager(HMODULE self);

// Registers the class for this module's record; false when that fails.
bool RegisterSharedManager(HMODULE self, TLeakManagerRecord* record);

void UnregisterSharedManager(HMODULE self);

}  // namespace tessalo::leaks
