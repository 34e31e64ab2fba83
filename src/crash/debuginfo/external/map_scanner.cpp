/*
 * Builds lookup tables through the parser's callbacks and answers location questions from them.
 * Only code segment 1 becomes segments, each with its unit name, and publics by value in segment 1
 * become routines. Line numbers are kept only while their offsets keep rising, and the first
 * accepted line after each line-number heading also records that section's source file. A lookup
 * finds the segment holding the offset, then a table entry via IndexNotAbove, and refuses entries
 * below the segment's start.
 */
#include "crash/debuginfo/external/map_scanner.h"

#include <algorithm>

#include "crash/debuginfo/external/offset_search.h"
#include "crash/debuginfo/external/whole_file.h"

namespace tessalo {
namespace {

constexpr uint32_t kCodeSegment = 1;
constexpr size_t kTableGrowth = 256;

template <typename Table>
void AppendGrowingBy(Table& table, typename Table::value_type entry) {
  // Capacity grows 256 entries at a time: 256, 512, and so on.
  if (table.size() == table.capacity()) {
    table.reserve(table.size() + kTableGrowth);
  }
  table.push_back(entry);
}

}  // namespace

TDbgMapScanner::TDbgMapScanner(std::string text) : TDbgAbstractMapParser(std::move(text)) {
  // Parse runs after the base is built, so its calls reach these overrides. shrink_to_fit then
  // drops the growth slack.
  Parse();
  lines_.shrink_to_fit();
  routines_.shrink_to_fit();
}

std::unique_ptr<TDbgMapScanner> TDbgMapScanner::FromFile(const std::filesystem::path& path) {
  std::optional<std::vector<uint8_t>> bytes = dbg::LoadWholeFile(path);
  if (!bytes) {
    return nullptr;
  }
  // The bytes become the text unchanged; a file that cannot be read gives null.
  return std::make_unique<TDbgMapScanner>(std::string(bytes->begin(), bytes->end()));
}

void TDbgMapScanner::SegmentItem(TDbgMapAddress address, uint32_t length, TMapTextPos,
                                 TMapTextPos unitName) {
  if (address.segment != kCodeSegment) {
    return;
  }
  // 64-bit, so offset plus length cannot wrap. topValidCode_ ends up as the highest segment end,
  // which bounds the line addresses.
  uint64_t end = uint64_t{address.offset} + length;
  segments_.push_back({address.offset, end, unitName});
  topValidCode_ = std::max(topValidCode_, end);
}

void TDbgMapScanner::PublicsByValueItem(TDbgMapAddress address, TMapTextPos name) {
  if (address.segment == kCodeSegment) {
    AppendGrowingBy(routines_, {address.offset, name});
  }
}

void TDbgMapScanner::LineNumberUnitItem(TMapTextPos, TMapTextPos unitFileName) {
  pendingUnitFile_ = unitFileName;
  unitFilePending_ = true;
}

void TDbgMapScanner::LineNumbersItem(uint32_t line, TDbgMapAddress address) {
  if (lineAccepted_) {
    bool outOfOrder = static_cast<int32_t>(address.offset) <= 0 || address.offset > topValidCode_ ||
                      address.segment != lastLineAddress_.segment ||
                      address.offset <= lastLineAddress_.offset;
    if (outOfOrder) {
      ++rejectedLines_;
      return;
    }
  }
  lineAccepted_ = true;
  lastLineAddress_ = address;
  AppendGrowingBy(lines_, {address.offset, static_cast<int32_t>(line)});
  // If a section's lines are all rejected, its file is still pending when the next heading
  // replaces it.
  if (unitFilePending_) {
    sourceFiles_.push_back({address.offset, pendingUnitFile_});
    unitFilePending_ = false;
  }
}

const TDbgMapScanner::TSegmentEntry* TDbgMapScanner::SegmentAt(uint32_t offset) const {
  for (auto segment = segments_.rbegin(); segment != segments_.rend(); ++segment) {
    // The end is inclusive: in a segment at 0 of length 0x100, offset 0x100 still matches. Later
    // segments win when segments overlap.
    if (segment->start <= offset && offset <= segment->end) {
      return &*segment;
    }
  }
  return nullptr;
}

std::optional<uint32_t> TDbgMapScanner::UnitStartAt(uint32_t offset) const {
  const TSegmentEntry* segment = SegmentAt(offset);
  if (segment == nullptr) {
    return std::nullopt;
  }
  return segment->start;
}

template <typename Table>
std::optional<size_t> TDbgMapScanner::EntryInUnit(const Table& table, uint32_t offset) const {
  std::optional<uint32_t> unitStart = UnitStartAt(offset);
  std::optional<size_t> index = dbg::IndexNotAbove(table, offset);
  // An entry below the segment start belongs to an earlier unit and is refused.
  if (!unitStart || !index || table[*index].offset < *unitStart) {
    return std::nullopt;
  }
  return index;
}

std::string TDbgMapScanner::UnitNameAt(uint32_t offset) const {
  const TSegmentEntry* segment = SegmentAt(offset);
  return segment == nullptr ? std::string() : MapText(segment->unitName);
}

std::string TDbgMapScanner::RoutineNameAt(uint32_t offset, uint32_t& distance) const {
  distance = 0;
  std::optional<size_t> index = EntryInUnit(routines_, offset);
  if (!index) {
    return {};
  }
  const TNameEntry& routine = routines_[*index];
  distance = offset - routine.offset;
  return MapText(routine.name);
}

int32_t TDbgMapScanner::LineAt(uint32_t offset) const {
  std::optional<size_t> index = EntryInUnit(lines_, offset);
  return index ? lines_[*index].line : 0;
}

std::string TDbgMapScanner::SourceNameAt(uint32_t offset) const {
  std::optional<size_t> index = EntryInUnit(sourceFiles_, offset);
  return index ? MapText(sourceFiles_[*index].name) : std::string();
}

}  // namespace tessalo
