#pragma once
// The line table of one unit (.debug_line, DWARF 2 to 4) read sequence by sequence.
// libdw hands out the rows of all sequences sorted together, and then a row that a
// sequence places at its own end address (it covers no code) cannot be told from the
// first row of the sequence that starts there; addr2line keeps sequences apart.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessalo::writer {

struct TSequenceRow {
  uint64_t address = 0;
  uint64_t file = 0;  // index into the unit's file table
  int32_t line = 0;
  bool endSequence = false;
};

// The rows of the line table at `offset` of the section, sequence after sequence as the
// table holds them. Nothing when the table is damaged or of another version.
std::optional<std::vector<std::vector<TSequenceRow>>> ReadLineSequences(
    std::span<const uint8_t> section, uint64_t offset);

// The rows in force, sorted by address: per sequence the last of several rows at one
// address, without rows at the sequence's end, which is kept as an end row sorted
// before rows of other sequences at the same address.
std::vector<TSequenceRow> RowsInForce(const std::vector<std::vector<TSequenceRow>>& sequences);

// The row in force at address: the last one at or before it, unless that ends a sequence.
const TSequenceRow* RowAt(const std::vector<TSequenceRow>& rows, uint64_t address);

}  // namespace tessalo::writer
