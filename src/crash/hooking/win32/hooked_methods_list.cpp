/*
 * Redirects virtual-method slots by writing into the vtable, with all three operations under one
 * lock. Each hooked slot is recorded once, with the method found there first. Unhook and UnhookAll
 * write that method back; UnhookAll does so newest first, and the destructor calls it.
 */
#include "crash/hooking/win32/hooked_methods_list.h"

#include <algorithm>

#include "crash/hooking/win32/code_memory.h"

namespace tessalo::hooking {
namespace {

void** SlotOf(const void* vtable, size_t index) {
  // The vtable is treated as an array of method pointers, so index 0 is its first slot.
  return const_cast<void**>(static_cast<void* const*>(vtable)) + index;
}

}  // namespace

THookedMethodsList::~THookedMethodsList() {
  UnhookAll();
}

void* THookedMethodsList::Hook(const void* vtable, size_t index, void* newMethod) {
  TCriticalSectionLock lock(lock_);
  void** slot = SlotOf(vtable, index);
  // Only a slot inside a loaded module's image that can be read is dereferenced or written.
  if (!ModuleContaining(slot) || !IsReadable(slot, sizeof *slot)) {
    return nullptr;
  }
  auto record = std::find_if(records_.begin(), records_.end(), [&](const TRecord& r) {
    return r.vtable == vtable && r.index == index;
  });
  void* current = *slot;
  // Hooking with the method already in the slot writes nothing and hands back the recorded
  // original, so the caller is not made to chain to itself.
  if (current == newMethod) {
    return record != records_.end() ? record->previous : nullptr;
  }
  if (!WriteCodeMemory(slot, &newMethod, sizeof newMethod)) {
    return nullptr;
  }
  // A slot hooked again with another method keeps its first record, so that undoing
  // brings back the class's own method.
  if (record == records_.end()) {
    records_.push_back({vtable, index, current});
  }
  return current;
}

bool THookedMethodsList::Unhook(const void* vtable, size_t index) {
  TCriticalSectionLock lock(lock_);
  auto record = std::find_if(records_.begin(), records_.end(), [&](const TRecord& r) {
    return r.vtable == vtable && r.index == index;
  });
  if (record == records_.end()) {
    return false;
  }
  void* previous = record->previous;
  if (!WriteCodeMemory(SlotOf(vtable, index), &previous, sizeof previous)) {
    return false;
  }
  records_.erase(record);
  return true;
}

void THookedMethodsList::UnhookAll() {
  TCriticalSectionLock lock(lock_);
  for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
    void* previous = record->previous;
    WriteCodeMemory(SlotOf(record->vtable, record->index), &previous, sizeof previous);
  }
  records_.clear();
}

}  // namespace tessalo::hooking
