/*
 * Patches import address table slots. Hook resolves the exported routine, then in each named
 * importing module rewrites every slot into the exporting module that still holds that routine,
 * saving one record per slot. UndoAll walks the records newest first and restores only the slots
 * whose module is still loaded at the same handle and that still hold the new routine; the
 * destructor calls it.
 */
#include "crash/hooking/win32/import_patches.h"

#include "crash/hooking/hook_errors.h"
#include "crash/hooking/win32/code_memory.h"
#include "crash/hooking/win32/import_table.h"

namespace tessalo::hooking {

TImportPatches::~TImportPatches() {
  UndoAll();
}

bool TImportPatches::Hook(std::span<const std::string> importingModules,
                          const std::string& exportingModule, bool optional, void*& previousProc,
                          void* newProc, const std::string& procName) {
  HMODULE exporter = GetModuleHandleA(exportingModule.c_str());
  void* previous =
      exporter ? reinterpret_cast<void*>(GetProcAddress(exporter, procName.c_str())) : nullptr;
  previousProc = previous;
  if (!previous) {
    throw EProcNull(procName);
  }
  bool patched = false;
  for (const std::string& importingName : importingModules) {
    // An empty name passes nullptr, which gives the program's own executable.
    HMODULE module = GetModuleHandleA(importingName.empty() ? nullptr : importingName.c_str());
    if (!module) {
      continue;
    }
    for (void** slot : ImportSlots(module, exportingModule)) {
      // A slot holding any other routine is left alone, and a failed write is skipped without
      // raising.
      if (*slot != previous || !WriteCodeMemory(slot, &newProc, sizeof newProc)) {
        continue;
      }
      saved_.push_back({previous, newProc, module, exportingModule, slot});
      patched = true;
    }
  }
  if (!patched && !optional) {
    throw EHookingError(procName);
  }
  return patched;
}

void TImportPatches::UndoAll() {
  for (auto save = saved_.rbegin(); save != saved_.rend(); ++save) {
    // The module may have been unloaded since, or another patch laid over ours.
    if (ModuleContaining(save->slot) != save->module || *save->slot != save->newProc) {
      continue;
    }
    WriteCodeMemory(save->slot, &save->previousProc, sizeof save->previousProc);
  }
  saved_.clear();
}

}  // namespace tessalo::hooking
