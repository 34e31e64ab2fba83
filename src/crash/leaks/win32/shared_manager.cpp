#include "crash/leaks/win32/shared_manager.h"

namespace tessalo::leaks {

// The record's address travels in the class's background brush field: GetClassInfoEx
// gives it back without a window, which the class's extra bytes would need.
TLeakManagerRecord* FindSharedManager(HMODULE self) {
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  if (!GetClassInfoExA(self, kSharedManagerClass, &info)) {
    return nullptr;
  }
  auto* record = reinterpret_cast<TLeakManagerRecord*>(info.hbrBackground);
  if (record == nullptr || record->magic != kManagerRecordMagic ||
      record->size < sizeof(TLeakManagerRecord)) {
    return nullptr;
  }
  return record;
}

bool RegisterSharedManager(HMODULE self, TLeakManagerRecord* record) {
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  info.style = CS_GLOBALCLASS;
  info.lpfnWndProc = DefWindowProcA;
  info.hInstance = self;
  info.hbrBackground = reinterpret_cast<HBRUSH>(record);
  info.lpszClassName = kSharedManagerClass;
  return RegisterClassExA(&info) != 0;
}

void UnregisterSharedManager(HMODULE self) {
  UnregisterClassA(kSharedManagerClass, self);
}

}  // namespace tessalo::leaks
