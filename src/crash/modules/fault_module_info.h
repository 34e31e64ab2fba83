#pragma once
// The crash reporter's registry entry of one module of the process: what the location
// lookup and the report need to know about it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "crash/debuginfo/embedded/embedded_debug_info.h"
#include "crash/debuginfo/lookup/dbg_debug_info_source.h"
#include "crash/debuginfo/lookup/exported_functions.h"

namespace tessalo {

enum TModuleKind : uint8_t {
  mkListed = 0,      // entered by a module listing only
  mkExecutable = 1,  // the program itself
  mkPackage = 2,     // a run-time package
  mkLibrary = 3,     // any other library
};

struct TFaultModuleInfo {
  uint64_t handle = 0;  // the load address
  std::string fileName;
  uint8_t kind = mkListed;
  // The loaded image, from handle on; the code bytes that the lookups read.
  std::span<const uint8_t> image;
  TFaultFunctionsList exports;  // not for the executable
  uint16_t embeddedVersion = 0;
  double buildDate = 0;  // days since 1899-12-30
  std::unique_ptr<TEmbeddedDebugInfo> embedded;
  std::unique_ptr<TDbgDebugInfoSource> externalSource;
  std::string password;
  bool passwordValid = true;
};

}  // namespace tessalo
