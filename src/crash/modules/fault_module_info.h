#pragma once
// The crash reporter's registry entry of one module of the process: what the location
// lookup, the report's modules table and the module's own options need.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "crash/debuginfo/embedded/embedded_debug_info.h"
#include "crash/debuginfo/lookup/dbg_debug_info_source.h"
#include "crash/debuginfo/lookup/exported_functions.h"
#include "crash/debuginfo/pe/function_table.h"
#include "crash/options/fault_module_options_ex.h"

namespace tessalo {

enum TModuleKind : uint8_t {
  mkListed = 0,      // entered by a module listing only
  mkExecutable = 1,  // the program itself
  mkPackage = 2,     // a run-time package
  mkLibrary = 3,     // any other library
};

struct TFaultModuleInfo {
  uint64_t handle = 0;      // the load address
  std::string fileName;     // full path, long form
  std::string description;  // from the file's version resource
  std::string version;      // file version as four numbers, or empty
  uint64_t fileSize = 0;
  TFaultFunctionsList exports;  // not for the executable
  uint8_t kind = mkListed;
  uint16_t embeddedVersion = 0;  // the reporter's own version when the module has no data
  double buildDate = 0;          // days since 1899-12-30
  std::unique_ptr<TFaultModuleOptionsEx> options;  // defaults without embedded data
  std::unique_ptr<TEmbeddedDebugInfo> embedded;
  std::unique_ptr<TDbgDebugInfoSource> externalSource;
  double modified = 0;  // last write of the file, local time, days since 1899-12-30
  std::string password;
  bool passwordValid = true;

  bool hasEmbeddedData = false;  // the options came from the module's own data
  // The loaded image from handle on, as far as it is mapped: the code bytes that the
  // lookups read. Empty once the module is unloaded.
  std::span<const uint8_t> image;
  bool bits64 = true;  // the image holds 64-bit code
  // The image's function table, read when a routine's extent is first needed.
  std::optional<std::vector<dbg::TRuntimeFunction>> functionTable;
  // The file name as the loader gave it: a later module at the same address has another.
  std::string loaderName;
};

}  // namespace tessalo
