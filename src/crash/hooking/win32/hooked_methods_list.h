#pragma once
// Virtual-method slots redirected in the vtables of our own C++ classes. A class is
// named by its vtable (the pointer at the start of each of its objects); slot 0 is the
// first virtual method.

#include <cstddef>
#include <vector>

#include "crash/hooking/win32/critical_section.h"

namespace tessalo::hooking {

class THookedMethodsList {
 public:
  THookedMethodsList() = default;
  THookedMethodsList(const THookedMethodsList&) = delete;
  THookedMethodsList& operator=(const THookedMethodsList&) = delete;
  // Restores every slot.
  ~THookedMethodsList();

  // The method the slot held before. When the slot already holds newMethod, the method
  // recorded when it was first hooked (nullptr if it was never hooked here). nullptr,
  // with nothing written, when the slot does not lie in a loaded module or cannot be
  // written.
  void* Hook(const void* vtable, size_t index, void* newMethod);
  // Writes the recorded method back; false when the slot was not hooked here or the
  // write failed.
  bool Unhook(const void* vtable, size_t index);
  void UnhookAll();

 private:
  struct TRecord {
    const void* vtable;
    size_t index;
    void* previous;
  };

  TCriticalSection lock_;
  std::vector<TRecord> records_;
};

}  // namespace tessalo::hooking
