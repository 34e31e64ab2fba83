/*
 * Decodes DWARF 2 to 4 line programs by hand. TReader is a little-endian cursor that, on any
 * overrun, clears its flag and jumps to the end, so one check after parsing catches a truncated
 * table. ReadLineSequences runs the line state machine and starts a new row list at each
 * end_sequence. RowsInForce merges those lists into one sorted list, and RowAt searches it.
 */
#include "debug_data_writer/line_sequences.h"

#include <algorithm>

namespace tessalo::writer {
namespace {

class TReader {
 public:
  explicit TReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  size_t Position() const { return at_; }
  bool AtEnd() const { return at_ >= bytes_.size(); }

  // Example: bytes 34 12 with size 2 give 0x1234.
  uint64_t Fixed(size_t size) {
    if (bytes_.size() - at_ < size) {
      ok_ = false;
      at_ = bytes_.size();
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
      value |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
    }
    at_ += size;
    return value;
  }

  // ULEB128, with bits past 64 dropped; for example, bytes E5 8E 26 give 624485.
  uint64_t Unsigned() {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const uint64_t byte = Fixed(1);
      if (shift < 64) {
        value |= (byte & 0x7f) << shift;
      }
      if (!ok_ || (byte & 0x80) == 0) {
        return value;
      }
    }
  }

  // SLEB128, sign-extended from bit 6 of the last byte; for example, 7F gives -1.
  int64_t Signed() {
    uint64_t value = 0;
    int shift = 0;
    uint64_t byte = 0;
    do {
      byte = Fixed(1);
      if (shift < 64) {
        value |= (byte & 0x7f) << shift;
      }
      shift += 7;
    } while (ok_ && (byte & 0x80) != 0);
    if (shift < 64 && (byte & 0x40) != 0) {
      value |= ~uint64_t{0} << shift;
    }
    return static_cast<int64_t>(value);
  }

  void Skip(uint64_t size) {
    if (bytes_.size() - at_ < size) {
      ok_ = false;
      at_ = bytes_.size();
    } else {
      at_ += size;
    }
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::optional<std::vector<std::vector<TSequenceRow>>> ReadLineSequences(
    std::span<const uint8_t> section, uint64_t offset) {
  if (offset >= section.size()) {
    return std::nullopt;
  }
  TReader head(section.subspan(offset));
  uint64_t length = head.Fixed(4);
  size_t offsetSize = 4;
  // 0xffffffff marks 64-bit DWARF, with an 8-byte length and 8-byte header offsets.
  if (length == 0xffffffff) {
    length = head.Fixed(8);
    offsetSize = 8;
  }
  if (!head.Ok() || length > section.size() - offset - head.Position()) {
    return std::nullopt;
  }
  TReader table(section.subspan(offset + head.Position(), length));
  const uint64_t version = table.Fixed(2);
  const uint64_t headerLength = table.Fixed(offsetSize);
  // header_length counts from just after itself to the first opcode of the program.
  const size_t programStart = table.Position() + headerLength;
  const uint64_t minInstruction = table.Fixed(1);
  if (version >= 4) {
    table.Fixed(1);  // operations per instruction: 1 on this platform
  }
  table.Fixed(1);  // default of is_stmt: statements are not told apart
  const int64_t lineBase = static_cast<int8_t>(table.Fixed(1));
  const uint64_t lineRange = table.Fixed(1);
  const uint64_t opcodeBase = table.Fixed(1);
  std::vector<uint64_t> operandCounts;
  // Operand counts of standard opcodes 1 to opcodeBase-1, used to skip opcodes that are not
  // handled.
  for (uint64_t i = 1; i < opcodeBase; ++i) {
    operandCounts.push_back(table.Fixed(1));
  }
  // A zero lineRange would divide by zero in special opcodes.
  if (!table.Ok() || version < 2 || version > 4 || lineRange == 0 || opcodeBase == 0 ||
      programStart > length) {
    return std::nullopt;
  }
  // Include folders and file names are skipped; names come from libdw's file table.
  table.Skip(programStart - table.Position());

  std::vector<std::vector<TSequenceRow>> sequences(1);
  TSequenceRow state{0, 1, 1, false};
  auto emit = [&] { sequences.back().push_back(state); };
  while (!table.AtEnd() && table.Ok()) {
    const uint64_t opcode = table.Fixed(1);
    // Example: opcodeBase 13, lineBase -5, lineRange 14 and opcode 75 give adjusted 62, so the
    // address advances 62/14 = 4 instructions and the line moves by -5 + 62%14 = +1.
    if (opcode >= opcodeBase) {
      const uint64_t adjusted = opcode - opcodeBase;
      state.address += adjusted / lineRange * minInstruction;
      state.line += static_cast<int32_t>(lineBase + static_cast<int64_t>(adjusted % lineRange));
      emit();
    } else if (opcode == 0) {
      const uint64_t size = table.Unsigned();
      const size_t operandsAt = table.Position();
      const uint64_t extended = size > 0 ? table.Fixed(1) : 0;
      if (extended == 1) {
        state.endSequence = true;
        emit();
        sequences.emplace_back();
        state = TSequenceRow{0, 1, 1, false};
      } else if (extended == 2 && size >= 2 && size <= 9) {
        state.address = table.Fixed(size - 1);
      }
      // size counts the sub-opcode byte, so this always lands at the operand's end, whatever was
      // read; other extended opcodes are skipped whole.
      table.Skip(operandsAt + size - std::min<size_t>(table.Position(), operandsAt + size));
    } else if (opcode == 1) {
      emit();
    } else if (opcode == 2) {
      state.address += table.Unsigned() * minInstruction;
    } else if (opcode == 3) {
      state.line += static_cast<int32_t>(table.Signed());
    } else if (opcode == 4) {
      state.file = table.Unsigned();
    } else if (opcode == 8) {
      // Advances the address as special opcode 255 would, without a row.
      state.address += (255 - opcodeBase) / lineRange * minInstruction;
    } else if (opcode == 9) {
      // The only advance not scaled by minInstruction.
      state.address += table.Fixed(2);
    } else {
      // Other standard opcodes change nothing tracked here, so their declared ULEB operands are
      // read and dropped.
      for (uint64_t i = 0; i < operandCounts[opcode - 1]; ++i) {
        table.Unsigned();
      }
    }
  }
  if (!table.Ok()) {
    return std::nullopt;
  }
  // Drops the empty list opened after the last end_sequence; an unended trailing list stays, and
  // RowsInForce skips it.
  if (sequences.back().empty()) {
    sequences.pop_back();
  }
  return sequences;
}

// Sequences without an end row are dropped whole. Within a sequence a later row at the same
// address replaces the earlier one. Because end rows sort first, RowAt at a shared address finds
// the next sequence's first row.
std::vector<TSequenceRow> RowsInForce(const std::vector<std::vector<TSequenceRow>>& sequences) {
  std::vector<TSequenceRow> rows;
  for (const std::vector<TSequenceRow>& sequence : sequences) {
    if (sequence.empty() || !sequence.back().endSequence) {
      continue;
    }
    const uint64_t end = sequence.back().address;
    const size_t first = rows.size();
    for (const TSequenceRow& row : sequence) {
      if (row.endSequence || row.address >= end) {
        continue;
      }
      if (rows.size() > first && rows.back().address == row.address) {
        rows.back() = row;
      } else {
        rows.push_back(row);
      }
    }
    rows.push_back(sequence.back());
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TSequenceRow& a, const TSequenceRow& b) {
    return a.address != b.address ? a.address < b.address : a.endSequence > b.endSequence;
  });
  return rows;
}

// Rows must be sorted as RowsInForce leaves them. An address before every row, or in a gap after
// an end row, gets null.
const TSequenceRow* RowAt(const std::vector<TSequenceRow>& rows, uint64_t address) {
  auto after =
      std::upper_bound(rows.begin(), rows.end(), address,
                       [](uint64_t a, const TSequenceRow& row) { return a < row.address; });
  if (after == rows.begin()) {
    return nullptr;
  }
  const TSequenceRow& row = *(after - 1);
  return row.endSequence ? nullptr : &row;
}

}  // namespace tessalo::writer
