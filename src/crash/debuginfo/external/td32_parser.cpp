/*
 * Walks TD32 data from the directory offset stored after the leading signature, following each
 * directory's link until a zero link, a repeated directory or the first recorded error. Known
 * subsection types go to virtual handlers that append to the parser's vectors, and other types are
 * skipped. Every read is bounds-checked. A shared budget, charged per subsection and per kept
 * item, caps the work done on damaged data.
 */
#include "crash/debuginfo/external/td32_parser.h"

#include <set>
#include <string_view>

#include "crash/debuginfo/pe/le_bytes.h"

namespace tessalo {
namespace {

using dbg::ByteAt;
using dbg::ClippedRange;
using dbg::HasBytes;
using dbg::U16At;
using dbg::U32At;

// A directory has a 16-byte header (entry size at +2, entry count at +4, next link at +8). Each of
// its 12-byte entries holds the type at +0, the offset at +4 and the size at +8.
constexpr uint16_t kDirectoryEntrySize = 12;
constexpr uint32_t kDirectoryHeaderSize = 16;
constexpr uint32_t kModuleHeaderSize = 28;
constexpr uint32_t kModuleSegmentSize = 12;

bool IsTD32Signature(std::span<const uint8_t> data, uint64_t offset) {
  if (!HasBytes(data, offset, 4)) {
    return false;
  }
  std::string_view signature(reinterpret_cast<const char*>(data.data() + offset), 4);
  return signature == "FB09" || signature == "FB0A";
}

}  // namespace

bool IsTD32DebugInfoValid(std::span<const uint8_t> data) {
  // Data of 8 bytes or fewer cannot hold the 8-byte trailer. This test is also why the U32At
  // result below needs no check: the field at trailer + 4 ends exactly at the data size.
  if (data.size() <= 8) {
    return false;
  }
  size_t trailer = data.size() - 8;
  std::optional<uint32_t> startFromEnd = U32At(data, trailer + 4);
  // The trailer's second word counts back from the end to the leading signature. With 1000 bytes
  // and a value of 1000, the leading signature is looked for at offset 0.
  return IsTD32Signature(data, trailer) && *startFromEnd <= data.size() &&
         IsTD32Signature(data, data.size() - *startFromEnd);
}

TDbgTD32InfoParser::TDbgTD32InfoParser(std::span<const uint8_t> data)
    : data_(data),
      validData_(IsTD32DebugInfoValid(data)),
      budget_(2 * uint64_t{data.size()} + 64) {}

const std::string& TDbgTD32InfoParser::Names(uint32_t index) const {
  // names_ starts with the empty string at index 0, so index 0 and any index past the table fall
  // back to it.
  return index < names_.size() ? names_[index] : names_[0];
}

bool TDbgTD32InfoParser::Spend(uint64_t units) {
  if (units > budget_) {
    Fail("TD32 data refers to the same bytes too often");
    // Zeroing the budget makes every later Spend fail as well, and the recorded error stops the
    // directory and source-file loops.
    budget_ = 0;
    return false;
  }
  budget_ -= units;
  return true;
}

void TDbgTD32InfoParser::Fail(std::string error) {
  if (parseError_.empty()) {
    parseError_ = std::move(error);
  }
}

void TDbgTD32InfoParser::Analyse() {
  if (validData_) {
    std::set<uint32_t> seen;
    uint32_t directory = U32At(data_, 4).value_or(0);
    while (directory != 0 && parseError_.empty()) {
      // A directory offset seen before means the links form a cycle. Without this set the loop
      // would never end.
      if (!seen.insert(directory).second) {
        Fail("TD32 directory chain loops");
        break;
      }
      uint32_t next = 0;
      AnalyseDirectory(directory, next);
      directory = next;
    }
  }
  data_ = {};
}

void TDbgTD32InfoParser::AnalyseDirectory(uint32_t directoryOffset, uint32_t& nextDirectory) {
  std::optional<uint16_t> entrySize = U16At(data_, directoryOffset + uint64_t{2});
  std::optional<uint32_t> count = U32At(data_, directoryOffset + uint64_t{4});
  std::optional<uint32_t> next = U32At(data_, directoryOffset + uint64_t{8});
  if (!entrySize || !count || !next) {
    Fail("TD32 directory lies outside the data");
    return;
  }
  if (*entrySize != kDirectoryEntrySize) {
    // The format has no other entry size: the data is damaged, stop here.
    Fail("TD32 directory entry size is " + std::to_string(*entrySize) + ", not 12");
    return;
  }
  // The next link is taken only after the header has been checked. A bad header leaves
  // nextDirectory at the caller's 0, which ends the chain.
  nextDirectory = *next;
  uint64_t entry = uint64_t{directoryOffset} + kDirectoryHeaderSize;
  for (uint32_t index = 0; index < *count && parseError_.empty(); ++index, entry += 12) {
    std::optional<uint16_t> type = U16At(data_, entry);
    std::optional<uint32_t> offset = U32At(data_, entry + 4);
    std::optional<uint32_t> size = U32At(data_, entry + 8);
    if (!type || !offset || !size) {
      Fail("TD32 directory is cut short");
      return;
    }
    std::span<const uint8_t> subsection = ClippedRange(data_, *offset, *size);
    bool known = *type == td32_subsection::kModule || *type == td32_subsection::kAlignSymbols ||
                 *type == td32_subsection::kSourceModule || *type == td32_subsection::kNames;
    // Unknown types are skipped at no cost, because the test short-circuits before Spend. A known
    // type costs its clipped size plus one, so even an empty subsection is charged. A subsection
    // named by several entries is charged each time.
    if (!known || !Spend(subsection.size() + 1)) {
      continue;
    }
    switch (*type) {
      case td32_subsection::kModule:
        AnalyseModules(subsection);
        break;
      case td32_subsection::kAlignSymbols:
        AnalyseAlignSymbols(subsection);
        break;
      case td32_subsection::kSourceModule:
        AnalyseSourceModules(subsection);
        break;
      case td32_subsection::kNames:
        AnalyseNames(subsection);
        break;
    }
  }
}

void TDbgTD32InfoParser::AnalyseNames(std::span<const uint8_t> subsection) {
  uint32_t count = U32At(subsection, 0).value_or(0);
  uint64_t position = 4;
  // Each name takes its length plus 2 bytes. For example, a 4-character name at position 4 runs
  // through byte 9, and the next length byte is at 10. Names are appended after the empty entry,
  // so the first one read gets index 1.
  for (uint32_t index = 0; index < count && Spend(1); ++index) {
    std::optional<uint8_t> length = ByteAt(subsection, position);
    if (!length || !HasBytes(subsection, position + 1, *length)) {
      break;
    }
    names_.emplace_back(reinterpret_cast<const char*>(subsection.data() + position + 1), *length);
    position += uint64_t{*length} + 2;  // length byte, characters, terminating 0
  }
}

void TDbgTD32InfoParser::AnalyseModules(std::span<const uint8_t> subsection) {
  std::optional<uint16_t> segmentCount = U16At(subsection, 4);
  std::optional<uint32_t> name = U32At(subsection, 8);
  if (!segmentCount || !name || !Spend(1)) {
    return;
  }
  TDbgModuleInfo module;
  module.nameIndex = *name;
  for (uint32_t index = 0; index < *segmentCount && Spend(1); ++index) {
    uint64_t entry = kModuleHeaderSize + uint64_t{index} * kModuleSegmentSize;
    std::optional<uint16_t> segment = U16At(subsection, entry);
    std::optional<uint16_t> flags = U16At(subsection, entry + 2);
    std::optional<uint32_t> offset = U32At(subsection, entry + 4);
    std::optional<uint32_t> size = U32At(subsection, entry + 8);
    if (!segment || !flags || !offset || !size) {
      break;
    }
    module.segments.push_back({*segment, *flags, *offset, *size});
  }
  // The module is stored even when its segment table is cut short, with the segments read before
  // the break.
  modules_.push_back(std::move(module));
}

void TDbgTD32InfoParser::AnalyseSourceModules(std::span<const uint8_t> subsection) {
  uint16_t fileCount = U16At(subsection, 0).value_or(0);
  for (uint32_t file = 0; file < fileCount && parseError_.empty(); ++file) {
    std::optional<uint32_t> fileOffset = U32At(subsection, 4 + uint64_t{file} * 4);
    if (!fileOffset) {
      break;
    }
    AnalyseSourceFile(subsection, *fileOffset);
  }
}

void TDbgTD32InfoParser::AnalyseSourceFile(std::span<const uint8_t> subsection,
                                           uint32_t fileOffset) {
  std::optional<uint16_t> segmentCount = U16At(subsection, fileOffset);
  std::optional<uint32_t> name = U32At(subsection, fileOffset + uint64_t{2});
  // A file with no segments has no ranges to match, so it is not stored.
  if (!segmentCount || *segmentCount == 0 || !name || !Spend(1)) {
    return;
  }
  TDbgSourceModuleInfo source;
  source.nameIndex = *name;
  // The file block holds a 2-byte segment count and a 4-byte name index. Then comes one line-table
  // offset per segment, then one start/end pair per segment. With fileOffset 100 and 2 segments,
  // the offsets start at 106 and the pairs at 114.
  uint64_t tableOffsets = fileOffset + uint64_t{6};
  uint64_t rangePairs = tableOffsets + uint64_t{*segmentCount} * 4;
  for (uint32_t index = 0; index < *segmentCount && Spend(1); ++index) {
    std::optional<uint32_t> table = U32At(subsection, tableOffsets + uint64_t{index} * 4);
    std::optional<uint32_t> start = U32At(subsection, rangePairs + uint64_t{index} * 8);
    std::optional<uint32_t> end = U32At(subsection, rangePairs + uint64_t{index} * 8 + 4);
    if (!table || !start || !end) {
      break;
    }
    source.ranges.push_back({*start, *end});
    // Each line table has its pair count at +2, then that many 32-bit code offsets, then as many
    // 16-bit line numbers. For example, 3 pairs in a table at 200 put the offsets at 204 and the
    // lines at 216. A missing count reads as 0, so only the range is added.
    uint16_t pairCount = U16At(subsection, *table + uint64_t{2}).value_or(0);
    uint64_t offsets = *table + uint64_t{4};
    uint64_t lineNumbers = offsets + uint64_t{pairCount} * 4;
    for (uint32_t pair = 0; pair < pairCount && Spend(1); ++pair) {
      std::optional<uint32_t> offset = U32At(subsection, offsets + uint64_t{pair} * 4);
      std::optional<uint16_t> line = U16At(subsection, lineNumbers + uint64_t{pair} * 2);
      if (!offset || !line) {
        break;
      }
      source.lines.push_back({*line, *offset});
    }
  }
  sourceModules_.push_back(std::move(source));
}

void TDbgTD32InfoParser::AnalyseAlignSymbols(std::span<const uint8_t> subsection) {
  uint64_t position = 4;  // past the symbols' signature
  // Each record is a 16-bit length and that many bytes after it, and the span passed on includes
  // the length field. The loop ends at the first length that does not fit or when the budget runs
  // out. Records of unkept types are read past.
  while (Spend(1)) {
    std::optional<uint16_t> length = U16At(subsection, position);
    if (!length || !HasBytes(subsection, position, uint64_t{*length} + 2)) {
      break;
    }
    std::span<const uint8_t> record = subsection.subspan(position, size_t{*length} + 2);
    if (std::unique_ptr<TDbgSymbolInfo> symbol = ReadTD32Symbol(record)) {
      symbols_.push_back(std::move(symbol));
    }
    position += uint64_t{*length} + 2;
  }
}

}  // namespace tessalo
