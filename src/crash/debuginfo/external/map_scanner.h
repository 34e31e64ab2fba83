#pragma once
// Keeps the code entries of a detailed map file (segment 1) in sorted tables and
// answers the location questions from them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crash/debuginfo/external/map_parser.h"
#include "crash/debuginfo/lookup/dbg_debug_info_source.h"

namespace tessalo {

class TDbgMapScanner : public TDbgAbstractMapParser, public TDbgScanner {
 public:
  explicit TDbgMapScanner(std::string text);
  // None when the file does not exist or cannot be read.
  static std::unique_ptr<TDbgMapScanner> FromFile(const std::filesystem::path& path);

  // The start of the last segment (searched from the end) with start <= offset <= end.
  std::optional<uint32_t> UnitStartAt(uint32_t offset) const;

  std::string UnitNameAt(uint32_t offset) const override;
  // The answers below come only for an offset inside a segment, and only from an
  // entry of that segment: one from a preceding unit is not this unit's. Empty name,
  // distance 0 and line 0 when there is none.
  std::string RoutineNameAt(uint32_t offset, uint32_t& distance) const override;
  int32_t LineAt(uint32_t offset) const override;
  std::string SourceNameAt(uint32_t offset) const override;

  size_t SegmentCount() const { return segments_.size(); }
  size_t RoutineCount() const { return routines_.size(); }
  size_t LineCount() const { return lines_.size(); }
  // Line entries dropped for being out of order or outside the code.
  size_t RejectedLineCount() const { return rejectedLines_; }

 protected:
  void SegmentItem(TDbgMapAddress address, uint32_t length, TMapTextPos className,
                   TMapTextPos unitName) override;
  void PublicsByValueItem(TDbgMapAddress address, TMapTextPos name) override;
  void LineNumberUnitItem(TMapTextPos unitName, TMapTextPos unitFileName) override;
  void LineNumbersItem(uint32_t line, TDbgMapAddress address) override;

 private:
  struct TSegmentEntry {
    uint32_t start = 0;
    uint64_t end = 0;  // start + length, inclusive for the search
    TMapTextPos unitName = kNoText;
  };
  struct TNameEntry {
    uint32_t offset = 0;
    TMapTextPos name = kNoText;
  };
  struct TLineEntry {
    uint32_t offset = 0;
    int32_t line = 0;
  };

  const TSegmentEntry* SegmentAt(uint32_t offset) const;
  // IndexNotAbove, limited to entries of the segment that holds offset.
  template <typename Table>
  std::optional<size_t> EntryInUnit(const Table& table, uint32_t offset) const;

  std::vector<TSegmentEntry> segments_;
  std::vector<TNameEntry> routines_;
  std::vector<TLineEntry> lines_;
  std::vector<TNameEntry> sourceFiles_;

  bool lineAccepted_ = false;
  TDbgMapAddress lastLineAddress_;
  uint64_t topValidCode_ = 0;
  size_t rejectedLines_ = 0;
  TMapTextPos pendingUnitFile_ = kNoText;
  bool unitFilePending_ = false;
};

}  // namespace tessalo
