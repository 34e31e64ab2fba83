#pragma once
// Answers the location questions straight from a JDBG block by walking its packed
// tables; with caching, the routine and line tables are unpacked once, on first use.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "crash/debuginfo/external/jdbg_format.h"
#include "crash/debuginfo/lookup/dbg_debug_info_source.h"

namespace tessalo {

class TDbgBinDebugScanner : public TDbgScanner {
 public:
  TDbgBinDebugScanner(std::vector<uint8_t> data, bool cacheData);

  // The header and checksum test passed.
  bool ValidFormat() const { return header_.has_value(); }

  // The offset of the last unit that starts at or below offset.
  std::optional<uint32_t> UnitStartAt(uint32_t offset) const;

  std::string UnitNameAt(uint32_t offset) const override;
  // The answers below come only for an offset inside a unit, and only from an entry
  // of that unit. Empty name, distance 0 and line 0 when there is none.
  // The routine's first name, then "." and its second name when it has one.
  std::string RoutineNameAt(uint32_t offset, uint32_t& distance) const override;
  int32_t LineAt(uint32_t offset) const override;
  std::string SourceNameAt(uint32_t offset) const override;

 private:
  struct TNamedEntry {
    uint32_t offset = 0;
    uint32_t name = 0;
  };
  struct TRoutineEntry {
    uint32_t offset = 0;
    uint32_t firstName = 0;
    uint32_t secondName = 0;
  };
  struct TLineEntry {
    uint32_t offset = 0;
    int32_t line = 0;
  };

  // The last entry of a table at or below offset, its values summed up from the start.
  std::optional<TNamedEntry> LastNamedAt(uint32_t table, uint32_t offset) const;
  std::optional<TRoutineEntry> LastRoutineAt(uint32_t offset) const;
  std::optional<TLineEntry> LastLineAt(uint32_t offset) const;
  bool InUnit(uint32_t entryOffset, uint32_t offset) const;
  std::string Name(uint32_t value) const;
  void BuildCache() const;

  std::vector<uint8_t> data_;
  std::optional<dbg::TJdbgHeader> header_;
  bool cacheData_;
  mutable std::once_flag cacheBuilt_;
  mutable std::vector<TRoutineEntry> routines_;
  mutable std::vector<TLineEntry> lines_;
  mutable bool routinesSorted_ = false;
  mutable bool linesSorted_ = false;
};

}  // namespace tessalo
