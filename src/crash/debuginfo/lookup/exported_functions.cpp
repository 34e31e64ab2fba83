/*
 * Keeps exported routines in address order and finds the routine whose code spans an address by
 * binary search, measuring each routine's code size only when the search first needs it and
 * caching that size in the entry.
 */
#include "crash/debuginfo/lookup/exported_functions.h"

#include <algorithm>

namespace tessalo {

TFaultFunctionsList::TFaultFunctionsList(std::vector<TFaultFunctionInfo> functions)
    : functions_(std::move(functions)) {
  // A stable sort keeps entries that share an address in their given order.
  std::stable_sort(functions_.begin(), functions_.end(),
                   [](const auto& a, const auto& b) { return a.address < b.address; });
}

const TFaultFunctionInfo* TFaultFunctionsList::Find(uint64_t address,
                                                    const TCodeSizeMeasure& measure) const {
  auto codeSizeOf = [&](const TFaultFunctionInfo& function) {
    // Without a measure the size is cached as 0, so only the routine's exact start matches.
    if (!function.codeSize) {
      function.codeSize = measure ? measure(function.address) : 0;
    }
    return *function.codeSize;
  };
  // The search goes on after a hit, so overlapping routines answer with the lowest one.
  int64_t low = 0;
  int64_t high = static_cast<int64_t>(functions_.size()) - 1;
  bool found = false;
  while (high >= low) {
    int64_t mid = (low + high) / 2;
    const TFaultFunctionInfo& entry = functions_[mid];
    bool below = address < entry.address;
    bool above = !below && address - entry.address > codeSizeOf(entry);
    if (above) {
      low = mid + 1;
    } else {
      found = found || !below;
      high = mid - 1;
    }
  }
  return found ? &functions_[low] : nullptr;
}

}  // namespace tessalo
