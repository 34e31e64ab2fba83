#pragma once
// The exported routines of a module, sorted by address, and the search for the one that
// holds an address.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessalo {

struct TFaultFunctionInfo {
  std::string name;
  uint64_t address = 0;
  // Measured by the code scanner when first needed, then kept.
  mutable std::optional<uint32_t> codeSize;
};

// Measures the code of the routine at an address (bytes up to its return).
using TCodeSizeMeasure = std::function<uint32_t(uint64_t address)>;

class TFaultFunctionsList {
 public:
  TFaultFunctionsList() = default;
  // Sorts the entries by address.
  explicit TFaultFunctionsList(std::vector<TFaultFunctionInfo> functions);

  bool Empty() const { return functions_.empty(); }
  size_t Count() const { return functions_.size(); }
  const TFaultFunctionInfo& operator[](size_t index) const { return functions_[index]; }

  // The routine whose code holds the address (its start up to start + code size, both
  // included), or none.
  const TFaultFunctionInfo* Find(uint64_t address, const TCodeSizeMeasure& measure) const;

 private:
  std::vector<TFaultFunctionInfo> functions_;
};

}  // namespace tessalo
