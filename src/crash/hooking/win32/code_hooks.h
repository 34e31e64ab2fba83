/*
 * Groups one owner's virtual-method, routine and import redirections behind a single object whose
 * destructor undoes them all. Each public call forwards to the matching list. Done reverses
 * imports first, then method slots, then routines.
 */
#pragma once
// All redirections of one owner, undone together ("Hook.Done"): import slots first, then
// virtual-method slots, then routines, each kind last first.

#include <cstddef>
#include <span>
#include <string>

#include "crash/hooking/win32/hooked_methods_list.h"
#include "crash/hooking/win32/import_patches.h"
#include "crash/hooking/win32/patched_routines.h"

namespace tessalo::hooking {

class TCodeHooks {
 public:
  TCodeHooks() = default;
  // Copying is deleted because a copy's destructor would run Done a second time over the same
  // redirections.
  TCodeHooks(const TCodeHooks&) = delete;
  TCodeHooks& operator=(const TCodeHooks&) = delete;
  // Anything still redirected when the object goes out of scope is undone here.
  ~TCodeHooks() { Done(); }

  void* HookVirtualMethod(const void* vtable, size_t index, void* newMethod) {
    return methods_.Hook(vtable, index, newMethod);
  }
  bool UnhookVirtualMethod(const void* vtable, size_t index) {
    return methods_.Unhook(vtable, index);
  }
  void* HookRoutine(const void* routine, const void* newRoutine, const std::string& name) {
    return routines_.Hook(routine, newRoutine, name);
  }
  bool UnhookRoutine(const void* routineOrTrampoline) {
    return routines_.Unhook(routineOrTrampoline);
  }
  bool HookImport(std::span<const std::string> importingModules, const std::string& exportingModule,
                  bool optional, void*& previousProc, void* newProc, const std::string& procName) {
    return imports_.Hook(importingModules, exportingModule, optional, previousProc, newProc,
                         procName);
  }

  void Done() {
    imports_.UndoAll();
    methods_.UnhookAll();
    routines_.UnhookAll();
  }

 private:
  // Members are destroyed in reverse order (imports, methods, routines), the same order that Done
  // follows.
  TPatchedRoutines routines_;
  THookedMethodsList methods_;
  TImportPatches imports_;
};

}  // namespace tessalo::hooking
