#pragma once
// The message of an access violation, rebuilt from its exception record.

#include <cstdint>
#include <string>

namespace tessalo {

struct TAccessViolation {
  uint64_t address = 0;      // of the faulting instruction
  bool write = false;        // else a read
  uint64_t dataAddress = 0;  // that was read or written
  std::string moduleName;    // file name of the image that holds `address`; empty outside
};

// "Access violation at address 0000000140001234 in module 'a.exe'. Read of address
// 0000000000000000". When that equals `ownMessage`, the module name is given without
// ".vshost".
std::string AccessViolationMessage(const TAccessViolation& violation,
                                   const std::string& ownMessage);

// A final "." added when missing.
std::string MessageWithStop(std::string message);

}  // namespace tessalo
