/*
 * Checks the JDBG reader from the bottom up: header and checksum rules, name decoding and packed
 * values, then whole scanners built from fixture layouts. Each scanner test runs twice through the
 * bool parameter, once with the cache and once walking the tables, and expects the same answers
 * both ways. Blocks come from test::BuildJdbg, so the layout written here and the bytes the
 * scanner reads agree.
 */
#include "crash/debuginfo/external/jdbg_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/debuginfo/external/jdbg_format.h"
#include "debug_fixtures.h"
#include "scanner_answers.h"

namespace tessalo {
namespace {

// Units start at 0x100 and 0x200; Unit2 has no routine before 0x240; the lines run
// backwards once, as code of an inlined routine does.
test::JdbgLayout TwoUnits() {
  test::JdbgLayout layout;
  layout.units = {{0x100, "Unit1"}, {0x200, "Unit2"}};
  layout.sources = {{0x100, "Unit1.pas"}, {0x200, "Unit2.pas"}};
  layout.routines = {{0x100, "TForm1", "FormCreate"}, {0x180, "Helper", ""}, {0x240, "@Start", ""}};
  layout.lines = {{0x100, 40}, {0x110, 41}, {0x180, 12}, {0x200, 7}, {0x240, 9}};
  return layout;
}

// Makes a zeroed block of the given size that holds only the signature and version 1. Setting byte
// 33 to 1 marks a checksum as present, and StampJdbgChecksum then writes one that matches.
std::vector<uint8_t> Header(size_t size, bool checksum) {
  std::vector<uint8_t> block(size, 0);
  block[0] = 'J', block[1] = 'D', block[2] = 'B', block[3] = 'G', block[4] = 1;
  if (checksum) {
    block[33] = 1;
    test::StampJdbgChecksum(block);
  }
  return block;
}

TEST(JdbgFormatTest, HeaderAndChecksum) {
  std::vector<uint8_t> built = test::BuildJdbg(TwoUnits());
  auto with = [&](auto change) {
    std::vector<uint8_t> block = built;
    change(block);
    return block;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    bool valid;
  };
  // The header reader and a scanner must agree on each block. The last case shows that byte 33
  // decides whether the checksum is enforced: with it cleared, a changed table byte is accepted.
  const Case cases[] = {
      {"as built, with checksum", built, true},
      {"36 bytes, no checksum", Header(36, false), true},
      {"36 bytes, checksum", Header(36, true), true},
      {"37 bytes: not a multiple of 4", Header(37, false), false},
      {"32 bytes: too short", Header(32, false), false},
      {"empty", {}, false},
      {"signature", with([](auto& b) { b[3] = 'g'; }), false},
      {"version 2", with([](auto& b) { b[4] = 2; }), false},
      {"a table byte changed", with([](auto& b) { b[40] ^= 1; }), false},
      {"checksum changed", with([](auto& b) { b[30] ^= 1; }), false},
      {"a table byte changed, checksum not present", with([](auto& b) { b[33] = 0, b[40] ^= 1; }),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dbg::ReadJdbgHeader(c.block).has_value(), c.valid);
    EXPECT_EQ(TDbgBinDebugScanner(c.block, true).ValidFormat(), c.valid);
  }
}

TEST(JdbgFormatTest, Names) {
  struct Case {
    const char* what;
    std::vector<uint8_t> area;
    std::string expected;
  };
  std::vector<uint8_t> fourPacked = test::PackJdbgCharacters("Abcd");
  std::vector<uint8_t> atPacked = test::PackJdbgCharacters("HandleFinally");
  atPacked.insert(atPacked.begin(), 2);
  // In either form, names longer than 254 characters are cut to 254, and a name that runs into the
  // block's end keeps what was read.
  const Case cases[] = {
      {"packed", test::PackJdbgCharacters("TForm1_x9"), "TForm1_x9"},
      {"four packed characters, then an empty group", fourPacked, "Abcd"},
      {"first byte 2: at sign and packed", atPacked, "@HandleFinally"},
      {"first byte 1: XOR form", {1, 'S' ^ 0xAA, '.' ^ 0xAA, 0xAA, 0}, "S.\xAA"},
      {"packed, cut by the end of the block", {0x0B}, "A"},
      {"XOR form, cut by the end of the block", {1, 'x' ^ 0xAA}, "x"},
      {"packed, too long", std::vector<uint8_t>(600, 0xFF), std::string(254, '_')},
      {"XOR form, too long",
       [] {
         std::vector<uint8_t> area(600, 'y' ^ 0xAA);
         area[0] = 1;
         return area;
       }(),
       std::string(254, 'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dbg::JdbgNameAt(c.area, 0, 1), c.expected);
  }
  // The third argument counts from 1, so 1 reads from the area's first byte. An argument of 0, a
  // position past the end, or an offset of 0xFFFFFFFF gives an empty name.
  std::vector<uint8_t> area = test::PackJdbgCharacters("Abc");
  EXPECT_EQ(dbg::JdbgNameAt(area, 0, 0), "");
  EXPECT_EQ(dbg::JdbgNameAt(area, 0, static_cast<uint32_t>(area.size()) + 1), "");
  EXPECT_EQ(dbg::JdbgNameAt(area, 0xFFFFFFFF, 0xFFFFFFFF), "");
}

TEST(JdbgFormatTest, PackedValues) {
  const std::vector<uint8_t> table = {0x05, 0x80, 0x01, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x01};
  // Values come out in table order, and the end mark after the third value yields nullopt. The
  // two-byte table below yields no value at all.
  dbg::TJdbgValueReader reader(table, 0);
  EXPECT_EQ(reader.Next(), 5u);
  EXPECT_EQ(reader.Next(), 128u);
  EXPECT_EQ(reader.Next(), 0xFFFFFFFFu);
  EXPECT_EQ(reader.Next(), std::nullopt);  // the end mark
  const std::vector<uint8_t> cutTable = {0x80, 0x80};
  dbg::TJdbgValueReader cut(cutTable, 0);
  EXPECT_EQ(cut.Next(), std::nullopt);
}

class JdbgScannerTest : public ::testing::TestWithParam<bool> {};

TEST_P(JdbgScannerTest, AnswersForOffsetsInAndAroundUnits) {
  TDbgBinDebugScanner scanner(test::BuildJdbg(TwoUnits()), GetParam());
  ASSERT_TRUE(scanner.ValidFormat());
  const test::TScannerCase cases[] = {
      {"below the first unit", 0x0FF, "", "", 0, 0, ""},
      {"at the first unit's start", 0x100, "Unit1", "TForm1.FormCreate", 0, 40, "Unit1.pas"},
      {"inside", 0x117, "Unit1", "TForm1.FormCreate", 0x17, 41, "Unit1.pas"},
      {"routine without second name", 0x1FF, "Unit1", "Helper", 0x7F, 12, "Unit1.pas"},
      {"a unit without routine yet", 0x23F, "Unit2", "", 0, 7, "Unit2.pas"},
      {"packed name with at sign", 0x240, "Unit2", "@Start", 0, 9, "Unit2.pas"},
      {"far past the last entry", 0xFFFFFFF0, "Unit2", "@Start", 0xFFFFFDB0, 9, "Unit2.pas"},
  };
  test::ExpectAnswers(scanner, cases);
  // A unit here has no end: 0x2FF still reports Unit2's start, while 0x0FF, below the first unit,
  // reports none.
  EXPECT_EQ(scanner.UnitStartAt(0x0FF), std::nullopt);
  EXPECT_EQ(scanner.UnitStartAt(0x2FF), 0x200u);
}

TEST_P(JdbgScannerTest, InvalidBlockAnswersNothing) {
  std::vector<uint8_t> block = test::BuildJdbg(TwoUnits());
  // Flipping a table byte breaks the stamped checksum, so the block is rejected and every question
  // is answered with an empty string or 0.
  block[40] ^= 1;
  TDbgBinDebugScanner scanner(block, GetParam());
  uint32_t distance = 0;
  EXPECT_EQ(scanner.UnitNameAt(0x100), "");
  EXPECT_EQ(scanner.RoutineNameAt(0x100, distance), "");
  EXPECT_EQ(scanner.LineAt(0x100), 0);
  EXPECT_EQ(scanner.SourceNameAt(0x100), "");
}

TEST_P(JdbgScannerTest, ReadsGeneratedBlockOfManyUnits) {
  test::FixtureProgram program = test::MakeProgram(40, 6, 5);
  TDbgBinDebugScanner scanner(test::BuildJdbg(test::JdbgLayoutOf(program)), GetParam());
  ASSERT_TRUE(scanner.ValidFormat());
  // The expected line comes from the fixture's own line list. JDBG routine names carry no unit
  // prefix, unlike the map scanner's.
  const test::FixtureUnit& unit = program.units[23];
  const test::FixtureRoutine& routine = unit.routines[2];
  uint32_t distance = 0;
  EXPECT_EQ(scanner.UnitNameAt(routine.offset + 3), "Unit0023");
  EXPECT_EQ(scanner.RoutineNameAt(routine.offset + 3, distance),
            routine.className + "." + routine.name);
  EXPECT_EQ(distance, 3u);
  EXPECT_EQ(scanner.LineAt(routine.offset + 3), unit.lines[2 * 5].second);
  EXPECT_EQ(scanner.SourceNameAt(routine.offset), "Unit0023.pas");
}

// Bool supplies false and true as the scanner's cache switch.
INSTANTIATE_TEST_SUITE_P(CachedOrWalked, JdbgScannerTest, ::testing::Bool());

}  // namespace
}  // namespace tessalo
