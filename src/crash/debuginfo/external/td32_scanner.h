#pragma once
// Answers the location questions from parsed TD32 debug information.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crash/debuginfo/external/td32_parser.h"
#include "crash/debuginfo/lookup/dbg_debug_info_source.h"

namespace tessalo {

// "@Unit@TClass@Routine$qqrv" in unit "Unit" becomes "TClass.Routine".
std::string TD32DisplayName(std::string_view name, std::string_view unitName);

class TDbgTD32InfoScanner : public TDbgTD32InfoParser, public TDbgScanner {
 public:
  // Checks the signatures and, when they pass, parses the data, which need not
  // outlive the scanner.
  explicit TDbgTD32InfoScanner(std::span<const uint8_t> data);

  // The first in parse order that holds the offset; null when none. A module's
  // segment holds its end offset too, unless another module starts there.
  const TDbgModuleInfo* ModuleAt(uint32_t offset) const;
  // The first in parse order whose ranges hold the offset; null when none.
  const TDbgSourceModuleInfo* SourceModuleAt(uint32_t offset) const;
  const TDbgProcSymbolInfo* RoutineAt(uint32_t offset) const;

  std::string UnitNameAt(uint32_t offset) const override;
  // The routine symbol that holds the offset, shown without its unit and parameter
  // code; empty, with distance 0, when none does.
  std::string RoutineNameAt(uint32_t offset, uint32_t& distance) const override;
  // The line whose code holds the offset in the source module at it; 0 when none.
  int32_t LineAt(uint32_t offset) const override;
  // The line entry that LineAt answers from; null when none.
  const TDbgLineInfo* LineInfoAt(uint32_t offset) const;
  std::string SourceNameAt(uint32_t offset) const override;

 private:
  std::vector<const TDbgProcSymbolInfo*> routines_;
};

}  // namespace tessalo
