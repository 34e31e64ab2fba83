#pragma once
// Redirection of imported routines through the import address tables of loaded modules,
// recorded so that it can be undone.

#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace tessalo::hooking {

// One patched import slot.
struct TSaveDLLProc {
  void* previousProc = nullptr;
  void* newProc = nullptr;
  HMODULE module = nullptr;  // the importing module
  std::string exportingModule;
  void** slot = nullptr;
};

// Routine and import patching happen while no other thread runs; not synchronised.
class TImportPatches {
 public:
  TImportPatches() = default;
  TImportPatches(const TImportPatches&) = delete;
  TImportPatches& operator=(const TImportPatches&) = delete;
  ~TImportPatches();

  // In every loaded module of importingModules (an empty name is the program itself),
  // points the slots of exportingModule that hold its exported procName at newProc.
  // previousProc receives the exported routine. True when a slot was patched. Raises
  // EProcNull when the routine is not exported and, unless optional, EHookingError when
  // no slot was patched.
  bool Hook(std::span<const std::string> importingModules, const std::string& exportingModule,
            bool optional, void*& previousProc, void* newProc, const std::string& procName);

  // Every slot that still holds its new procedure gets its previous one back, last first.
  void UndoAll();

  const std::vector<TSaveDLLProc>& Saved() const { return saved_; }

 private:
  std::vector<TSaveDLLProc> saved_;
};

}  // namespace tessalo::hooking
