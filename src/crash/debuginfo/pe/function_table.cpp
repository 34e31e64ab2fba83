/*
 * Reads the 12-byte entries of a PE32+ exception directory into a table sorted by begin address.
 * Binary searches over that table answer which routine holds a relative address and where the next
 * routine begins. RoutineExtentAt joins entries flagged as chained that directly follow, so a
 * routine split into parts reads as one extent.
 */
#include "crash/debuginfo/pe/function_table.h"

#include <algorithm>

#include "crash/debuginfo/pe/le_bytes.h"
#include "crash/debuginfo/pe/pe_headers.h"

namespace tessalo::dbg {
namespace {

constexpr uint32_t kEntrySize = 12;
constexpr uint8_t kChainInfoFlag = 0x04;  // UNW_FLAG_CHAININFO, in the top five bits

}  // namespace

std::vector<TRuntimeFunction> ReadFunctionTable(std::span<const uint8_t> image) {
  std::vector<TRuntimeFunction> table;
  std::optional<TPeHeaders> headers = ReadPeHeaders(image);
  if (!headers || !headers->plus || headers->exceptionDirectoryAddress == 0 ||
      !HasBytes(image, headers->exceptionDirectoryAddress, headers->exceptionDirectorySize)) {
    return table;
  }
  // A trailing partial entry is ignored; the HasBytes check above covers every full entry, so the
  // reads below find their bytes.
  const uint32_t count = headers->exceptionDirectorySize / kEntrySize;
  table.reserve(count);
  for (uint32_t index = 0; index < count; ++index) {
    const uint64_t entry = uint64_t{headers->exceptionDirectoryAddress} + index * kEntrySize;
    TRuntimeFunction function;
    function.begin = *U32At(image, entry);
    function.end = *U32At(image, entry + 4);
    const uint32_t unwindInfo = *U32At(image, entry + 8);
    if (function.end <= function.begin || function.end > image.size()) {
      continue;
    }
    std::optional<uint8_t> versionAndFlags = ByteAt(image, unwindInfo);
    // The flags sit above the 3-bit version, so a first byte of 0x21 gives flags 4 and marks the
    // entry chained.
    function.chained = versionAndFlags && ((*versionAndFlags >> 3) & kChainInfoFlag) != 0;
    table.push_back(function);
  }
  std::sort(table.begin(), table.end(),
            [](const auto& a, const auto& b) { return a.begin < b.begin; });
  return table;
}

std::optional<TRoutineExtent> RoutineExtentAt(const std::vector<TRuntimeFunction>& table,
                                              uint32_t rva) {
  // after is the first entry that begins above rva; the entry before it is the only candidate.
  auto after = std::upper_bound(table.begin(), table.end(), rva,
                                [](uint32_t value, const auto& f) { return value < f.begin; });
  if (after == table.begin() || rva >= std::prev(after)->end) {
    return std::nullopt;
  }
  auto entry = std::prev(after);
  TRoutineExtent extent{entry->begin, entry->end};
  // For example, [0x1000,0x1080) followed by a chained [0x1080,0x10C0) gives 0x1000 to 0x10C0 for
  // rva 0x1010.
  for (auto next = after; next != table.end() && next->chained && next->begin == extent.end;
       ++next) {
    extent.end = next->end;
  }
  return extent;
}

std::optional<uint32_t> NextRoutineBegin(const std::vector<TRuntimeFunction>& table, uint32_t rva) {
  auto after = std::upper_bound(table.begin(), table.end(), rva,
                                [](uint32_t value, const auto& f) { return value < f.begin; });
  if (after == table.end()) {
    return std::nullopt;
  }
  return after->begin;
}

}  // namespace tessalo::dbg
