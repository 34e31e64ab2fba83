#pragma once
// What the location lookup asks of the module registry. The process's registry answers
// from the loaded modules; tests answer from fixtures.

#include <cstdint>
#include <memory>

#include "crash/debuginfo/lookup/dbg_debug_info_source.h"
#include "crash/modules/fault_module_info.h"

namespace tessalo {

class TModuleDirectory {
 public:
  virtual ~TModuleDirectory() = default;

  // The entry of the module that holds the address, registered in full on first use;
  // none when the address lies in no module.
  virtual TFaultModuleInfo* ModuleOfAddress(uint64_t address) = 0;

  // The entry of the module that holds the address, where its handle and file name are
  // enough (a walk without debug information); the registry may enter it as a listing.
  virtual TFaultModuleInfo* ListedModuleOfAddress(uint64_t address) {
    return ModuleOfAddress(address);
  }

  // Bytes of a routine's code up to and including its return.
  virtual uint32_t RoutineCodeSize(uint64_t address) = 0;

  // The module's first usable external debug source (map, TD32, JDBG), or none.
  virtual std::unique_ptr<TDbgDebugInfoSource> OpenExternalSource(
      const TFaultModuleInfo& module) = 0;
};

}  // namespace tessalo
