/*
 * Checks ReadLineEntry, which reads one entry of a line program from a TByteCursor as a line step,
 * an address step and whether it opens a routine, and EncodeLineEntry, which writes one. Decoding
 * is tested on each encoded length, on a version that changes how one pattern reads, and on cut
 * input. Encoding is tested by reading its bytes back and checking that the shortest length was
 * chosen.
 */
#include "crash/debuginfo/embedded/line_program.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessalo {
namespace {

// One decoding case gives the bytes, the format version they are read under, the entry expected
// and how many bytes the read must use.
struct EntryCase {
  const char* what;
  std::vector<uint8_t> bytes;
  uint16_t version;
  TLineEntry expected;
  size_t consumed;
};

TEST(LineProgram, DecodesEveryForm) {
  // The same leading bytes read as an 8-byte escape under 6020 but as a plain 4-byte entry under
  // 422, leaving two bytes unread. So the version decides the entry's length.
  const std::vector<EntryCase> cases = {
      {"1 byte, smallest steps", {0x00}, 6020, {1, 1, false}, 1},
      {"1 byte, largest steps", {0xFE}, 6020, {4, 32, false}, 1},
      {"1 byte routine, smallest", {0x01}, 6020, {1, 1, true}, 1},
      {"1 byte routine, largest", {0xFD}, 6020, {8, 8, true}, 1},
      {"2 bytes, no routine", {0x03, 0x00}, 6020, {1, 1, false}, 2},
      {"2 bytes, routine, largest", {0xF7, 0xFF}, 6020, {32, 128, true}, 2},
      {"4 bytes, line field 0xFFFF is step 0", {0xFF, 0xFF, 0x0F, 0x00}, 6020, {0, 1, true}, 4},
      {"4 bytes, address field 4095 is step 0", {0x0B, 0x00, 0xF0, 0xFF}, 6020, {1, 0, false}, 4},
      {"4 bytes, negative line step", {0x9B, 0xFF, 0x3F, 0x00}, 6020, {-6, 4, false}, 4},
      {"4 bytes, escape",
       {0xEF, 0xFF, 0xEF, 0xFF, 0x0F, 0x27, 0x33, 0x82},
       6020,
       {10000, 0x8234, true},
       8},
      {"4 bytes, escape pattern before version 423",
       {0xEB, 0xFF, 0xEF, 0xFF, 0x0F, 0x27},
       422,
       {-1, 4095, false},
       4},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    TByteCursor cursor(c.bytes);
    std::optional<TLineEntry> entry = ReadLineEntry(cursor, c.version);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->lineStep, c.expected.lineStep);
    EXPECT_EQ(entry->addressStep, c.expected.addressStep);
    EXPECT_EQ(entry->opensRoutine, c.expected.opensRoutine);
    // Entries follow one another with no separator, so a wrong byte count would misread every
    // later entry.
    EXPECT_EQ(cursor.Position(), c.consumed);
  }
}

TEST(LineProgram, CutEntriesGiveNothing) {
  for (const std::vector<uint8_t>& bytes : std::vector<std::vector<uint8_t>>{
           {}, {0x03}, {0x0B, 0x00, 0x00}, {0xEB, 0xFF, 0xEF, 0xFF, 0x00, 0x00, 0x00}}) {
    TByteCursor cursor(bytes);
    // Each input ends before its entry does, from no bytes at all to an escape one byte short. The
    // read must fail rather than return a partial entry.
    EXPECT_FALSE(ReadLineEntry(cursor, 6020).has_value()) << bytes.size() << " bytes";
  }
}

TEST(LineProgram, EncodingReadsBackWithTheShortestForm) {
  struct Case {
    TLineEntry entry;
    size_t size;
  };
  // Each entry is encoded, then read back under 6020, and must equal the original with no bytes
  // left over. A line step of 5 moves to 2 bytes, a line step of 33 to 4, and an address step of
  // 4096 or more to the 8-byte escape.
  const std::vector<Case> cases = {
      {{1, 1, false}, 1},     {{4, 32, false}, 1},       {{8, 8, true}, 1},
      {{5, 1, false}, 2},     {{1, 33, false}, 2},       {{32, 128, true}, 2},
      {{0, 5, false}, 4},     {{-1, 1, true}, 4},        {{33, 1, false}, 4},
      {{-32768, 0, true}, 4}, {{32767, 4095, false}, 4}, {{-1, 4095, false}, 8},
      {{7, 4096, true}, 8},   {{-300, 65535, false}, 8},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = EncodeLineEntry(c.entry);
    SCOPED_TRACE(::testing::Message()
                 << "line " << c.entry.lineStep << " address " << c.entry.addressStep);
    EXPECT_EQ(bytes.size(), c.size);
    TByteCursor cursor(bytes);
    std::optional<TLineEntry> back = ReadLineEntry(cursor, 6020);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.entry);
    EXPECT_TRUE(cursor.AtEnd());
  }
}

}  // namespace
}  // namespace tessalo
