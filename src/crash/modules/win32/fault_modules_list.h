#pragma once
// The registry of the modules of the process: one entry per module, entered in full when
// an address inside it is first asked about, or cheaply when a listing meets it. One
// registry serves the whole process; its lock guards every operation.
//
// Entries are never freed while the registry lives: a module that is unloaded, or a
// listing entry completed by a full registration, keeps its entry object, so that the
// call-stack entries that point at it stay valid. An unloaded module's entry leaves the
// registry and loses its image span and debug sources: nothing reads its memory again.

#include <windows.h>

#include <memory>
#include <vector>

#include "crash/debuginfo/embedded/embedded_container.h"
#include "crash/hooking/win32/critical_section.h"
#include "crash/modules/module_directory.h"

namespace tessalo {

class TFaultModulesList : public TModuleDirectory {
 public:
  TFaultModulesList();

  TFaultModuleInfo* ModuleOfAddress(uint64_t address) override;
  TFaultModuleInfo* ListedModuleOfAddress(uint64_t address) override;
  uint32_t RoutineCodeSize(uint64_t address) override;
  std::unique_ptr<TDbgDebugInfoSource> OpenExternalSource(const TFaultModuleInfo& module) override;

  // Enters a loaded module, or completes its listing entry when full. A listing reads
  // the embedded data's version and options only; a full registration also the kind,
  // the exports (not the executable's), the password and the debug block, and without
  // embedded data an external debug source. Null when the module is not loaded.
  TFaultModuleInfo* RegisterModule(HMODULE module, bool full);

  TFaultModuleInfo* FindByHandle(uint64_t handle);

  // Drops the entries of modules that are no longer loaded and lists every loaded
  // module not yet entered. The entries stay sorted by handle. A dropped module's debug
  // sources are freed: the report refreshes inside the dispatch lock, where no other
  // lookup runs.
  void Refresh();

  // Copies of the current entries' pointers, sorted by handle, for one report.
  std::vector<TFaultModuleInfo*> Snapshot();

  // Handlers asked for the password of another module's protected debug names.
  void AddPasswordRequest(TPasswordRequest request);

  // Frees every entry when the reporter ends, so that leak detection counts none of
  // them; a later lookup enters the modules again.
  void Clear();

 private:
  TFaultModuleInfo* FindLoaded(uint64_t handle);
  void Complete(TFaultModuleInfo& info, HMODULE module);
  void ReadEmbeddedData(TFaultModuleInfo& info, HMODULE module, bool full);
  TFaultModuleInfo* Store(std::unique_ptr<TFaultModuleInfo> info);
  void Retire(size_t index);

  hooking::TCriticalSection lock_;
  HMODULE executable_;
  std::vector<std::unique_ptr<TFaultModuleInfo>> modules_;  // sorted by handle
  std::vector<std::unique_ptr<TFaultModuleInfo>> retired_;
  std::vector<TPasswordRequest> passwordRequests_;
};

// The registry of this process.
TFaultModulesList& FaultModules();

}  // namespace tessalo
