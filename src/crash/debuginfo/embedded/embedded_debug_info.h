#pragma once
// The inflated debug block of one module: unit records with their line programs.
// Units are indexed once; each lookup walks the program of the unit that holds the
// address, as the container's format requires (routines are known only by walking).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "crash/debuginfo/embedded/debug_names.h"
#include "crash/debuginfo/embedded/embedded_container.h"
#include "crash/debuginfo/embedded/embedded_location.h"
#include "crash/debuginfo/embedded/routine_prologue.h"

namespace tessalo {

struct TEmbeddedUnit {
  std::string name;  // as stored, without the appended extension
  int32_t firstLine = 0;
  uint32_t start = 0;
  uint32_t size = 0;
  size_t programOffset = 0;  // in the debug block
  size_t programLength = 0;
};

class TEmbeddedDebugInfo {
 public:
  TEmbeddedDebugInfo(std::vector<uint8_t> debugBlock, uint16_t version, std::string_view password,
                     bool passwordValid);
  explicit TEmbeddedDebugInfo(const TEmbeddedData& data)
      : TEmbeddedDebugInfo(data.debugBlock, data.version, data.password, data.passwordValid) {}

  // The units that could be read; a damaged record ends the list.
  const std::vector<TEmbeddedUnit>& Units() const { return units_; }

  // Nothing when the address lies in none of the units. code gives the bytes at the
  // routines' starts (for the line within the routine); a match in one of the crash
  // reporter's own units names the module only unless showHiddenUnits.
  std::optional<TEmbeddedLocation> EmbeddedLineLookup(uint64_t moduleBase, uint64_t address,
                                                      const TCodeBytes& code = {},
                                                      bool showHiddenUnits = false) const;

 private:
  void IndexUnits();
  std::optional<TEmbeddedLocation> WalkUnit(const TEmbeddedUnit& unit, uint64_t moduleBase,
                                            uint64_t address, const TCodeBytes& code) const;
  std::string UnitFileName(const TEmbeddedUnit& unit) const;

  std::vector<uint8_t> block_;
  uint16_t version_;
  TDebugNameReader names_;
  std::vector<TEmbeddedUnit> units_;
};

}  // namespace tessalo
