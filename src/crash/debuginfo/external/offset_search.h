#pragma once
// The search that the map scanner runs over its sorted tables.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tessalo::dbg {

// The greatest entry offset not above key in a table sorted by offset: an exact match
// ends the search at once. Entries need an `offset` member.
template <typename Table>
std::optional<size_t> IndexNotAbove(const Table& table, uint32_t key) {
  ptrdiff_t low = 0;
  ptrdiff_t high = static_cast<ptrdiff_t>(table.size()) - 1;
  while (low <= high) {
    ptrdiff_t mid = low + (high - low) / 2;
    uint32_t found = table[static_cast<size_t>(mid)].offset;
    if (found == key) {
      return static_cast<size_t>(mid);
    }
    if (found < key) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  if (high < 0) {
    return std::nullopt;
  }
  return static_cast<size_t>(high);
}

}  // namespace tessalo::dbg
