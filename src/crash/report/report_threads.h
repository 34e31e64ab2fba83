#pragma once
// What the call stack table says about a thread in its heading row.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessalo {

struct TReportThread {
  uint32_t id = 0;
  std::optional<int> priority;  // unknown until read from the system
  std::string className;        // of the thread's run-time thread object, may be empty
  bool isMain = false;
};

using TReportThreads = std::vector<TReportThread>;

}  // namespace tessalo
