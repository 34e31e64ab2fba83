/*
 * Looks up the reporter options of the module that holds a code address, entering the module as a
 * listing when it is new. CurrentFaultlogOptions passes its own return address, so the options
 * found are those of the calling module.
 */
#include "crash/modules/win32/current_faultlog_options.h"

#include <string>

#include "crash/modules/win32/fault_modules_list.h"
#include "crash/modules/win32/loaded_image.h"

namespace tessalo {

TFaultModuleOptionsEx& FaultlogOptionsOfCode(const void* code) {
  TFaultModuleInfo* module = FaultModules().ListedModuleOfAddress(reinterpret_cast<uint64_t>(code));
  if (module == nullptr || !module->hasEmbeddedData || !module->options) {
    const std::string name = module != nullptr ? module->fileName : std::string();
    throw EFaultAssertion("\r\nCannot use 'CurrentFaultlogOptions' function in module \"" + name +
                          "\" without activating Faultlog.\r\nTo activate Faultlog, embed its "
                          "debug data when the module is built.");
  }
  return *module->options;
}

// noinline keeps a frame of its own, so __builtin_return_address(0) points into the caller's
// module and not into a function this was inlined into.
__attribute__((noinline)) TFaultModuleOptionsEx& CurrentFaultlogOptions() {
  return FaultlogOptionsOfCode(__builtin_return_address(0));
}

}  // namespace tessalo
