#pragma once
// The processes of the machine as the report lists them.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo {

struct TFaultProcessInfo {
  uint32_t processId = 0;
  std::string fileName;  // with its path
  std::string description;
  std::string version;
  uint32_t priorityClass = 0;  // as the platform gives it; 0 when unknown
  uint64_t workingSetSize = 0;
  uint32_t threadCount = 0;
};

// Sorted by process id.
using TFaultProcessesList = std::vector<TFaultProcessInfo>;

}  // namespace tessalo
