#pragma once
// The registry of the modules of the process, as the location lookup needs it: the
// module of an address, registered in full when it is first asked about.

#include <windows.h>

#include <memory>
#include <mutex>
#include <vector>

#include "crash/modules/module_directory.h"

namespace tessalo {

class TFaultModulesList : public TModuleDirectory {
 public:
  TFaultModulesList();

  TFaultModuleInfo* ModuleOfAddress(uint64_t address) override;
  uint32_t RoutineCodeSize(uint64_t address) override;
  std::unique_ptr<TDbgDebugInfoSource> OpenExternalSource(const TFaultModuleInfo& module) override;

  // Enters a loaded module; a listing reads the embedded data only, a full registration
  // also the exports and, without embedded data, an external debug source. Null when
  // the module is not loaded (its file name cannot be read).
  TFaultModuleInfo* RegisterModule(HMODULE module, bool full);

  TFaultModuleInfo* FindByHandle(uint64_t handle);

 private:
  void ReadEmbeddedData(TFaultModuleInfo& info, HMODULE module, bool full);
  TFaultModuleInfo* Store(std::unique_ptr<TFaultModuleInfo> info);

  HMODULE executable_;
  std::vector<std::unique_ptr<TFaultModuleInfo>> modules_;  // sorted by handle
};

}  // namespace tessalo
