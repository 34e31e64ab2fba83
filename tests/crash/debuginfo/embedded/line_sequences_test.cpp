#include "debug_data_writer/line_sequences.h"

#include <gtest/gtest.h>

namespace tessalo::writer {
namespace {

void Append(std::vector<uint8_t>& bytes, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// A DWARF 4 line table (line base -5, line range 14, opcode base 13) around a program.
std::vector<uint8_t> LineTable(const std::vector<uint8_t>& program) {
  const std::vector<uint8_t> header = {1, 1, 1, 0xfb, 14,  13,  0,   1,   1,   1, 1, 0, 0, 0, 1,
                                       0, 0, 1, 0,    'a', '.', 'c', 'p', 'p', 0, 0, 0, 0, 0};
  std::vector<uint8_t> bytes;
  Append(bytes, 2 + 4 + header.size() + program.size(), 4);
  Append(bytes, 4, 2);
  Append(bytes, header.size(), 4);
  bytes.insert(bytes.end(), header.begin(), header.end());
  bytes.insert(bytes.end(), program.begin(), program.end());
  return bytes;
}

void SetAddress(std::vector<uint8_t>& program, uint64_t address) {
  program.insert(program.end(), {0, 9, 2});
  Append(program, address, 8);
}

constexpr uint8_t kEightBytesOneLine = 131;  // special opcode: address +8, line +1
const std::vector<uint8_t> kEndSequence = {0, 1, 1};

// Two functions in sections of their own, the later one's sequence first in the table;
// the earlier one's sequence ends with a row at its end address, where the later starts.
std::vector<uint8_t> AdjacentFunctions() {
  std::vector<uint8_t> program;
  SetAddress(program, 0x1010);
  program.insert(program.end(), {3, 9, 1, kEightBytesOneLine, 3, 4, 1, 2, 8});  // 10, 11, 15
  program.insert(program.end(), kEndSequence.begin(), kEndSequence.end());
  SetAddress(program, 0x1000);
  program.insert(program.end(), {3, 19, 1, kEightBytesOneLine, kEightBytesOneLine});  // 20-22
  program.insert(program.end(), kEndSequence.begin(), kEndSequence.end());
  return LineTable(program);
}

TEST(LineSequences, EachAddressHasTheRowOfItsOwnSequence) {
  const std::vector<uint8_t> table = AdjacentFunctions();
  const auto sequences = ReadLineSequences(table, 0);
  ASSERT_TRUE(sequences);
  ASSERT_EQ(sequences->size(), 2u);
  EXPECT_EQ((*sequences)[1].size(), 4u);
  const std::vector<TSequenceRow> rows = RowsInForce(*sequences);

  const std::pair<uint64_t, int32_t> expected[] = {
      {0xfff, 0},   {0x1000, 20},
      {0x100f, 21}, {0x1010, 10},  // not the earlier function's row at its end
      {0x1017, 10}, {0x1018, 15},  // the last of the rows at one address
      {0x101f, 15}, {0x1020, 0},
  };
  for (const auto& [address, line] : expected) {
    const TSequenceRow* row = RowAt(rows, address);
    EXPECT_EQ(row != nullptr ? row->line : 0, line) << std::hex << address;
    if (row != nullptr) {
      EXPECT_EQ(row->file, 1u);
    }
  }
}

TEST(LineSequences, DamagedTablesAreRefused) {
  const std::vector<uint8_t> table = AdjacentFunctions();
  std::vector<uint8_t> version5 = table;
  version5[4] = 5;
  std::vector<uint8_t> cut(table.begin(), table.end() - 20);
  std::vector<uint8_t> program;
  SetAddress(program, 0x1000);
  program.resize(program.size() - 3);
  const std::pair<const char*, std::vector<uint8_t>> damaged[] = {
      {"another version", version5},
      {"shorter than its length", cut},
      {"an address cut short", LineTable(program)},
  };
  for (const auto& [what, bytes] : damaged) {
    EXPECT_FALSE(ReadLineSequences(bytes, 0)) << what;
  }
  EXPECT_FALSE(ReadLineSequences(table, table.size())) << "offset past the section";
}

}  // namespace
}  // namespace tessalo::writer
