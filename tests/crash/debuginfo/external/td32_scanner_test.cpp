/*
 * Tests TDbgTD32InfoScanner on blocks made by test::BuildTd32: offset lookups, the symbols it
 * keeps, display names, the leading and trailing signatures, and how damaged directories end the
 * walk. A block whose signatures pass stays ValidData even when the walk stops early. ParseError
 * then holds the reason, and the answers cover what was read.
 */
#include "crash/debuginfo/external/td32_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug_fixtures.h"
#include "scanner_answers.h"

namespace tessalo {
namespace {

// Two units; Unit1's routine Helper ends before the unit does, and its line table has
// a gap between 0x120 and the unit's end.
test::Td32Layout TwoUnits() {
  test::Td32Layout layout;
  layout.modules = {{"System", 0x000, 0x100}, {"Unit1", 0x100, 0x80}};
  layout.sources = {{"System.pas", 0x000, 0x100, {{0x000, 10}, {0x040, 12}, {0x080, 20}}},
                    {"Unit1.pas", 0x100, 0x180, {{0x100, 30}, {0x110, 31}, {0x120, 33}}}};
  layout.procs = {{"@System@Move$qqrpxvpvi", 0x040, 0x40, true},
                  {"@Unit1@TForm1@Button1Click$qqrp14System@TObject", 0x100, 0x20, true},
                  {"Helper", 0x120, 0x10, false}};
  return layout;
}

TEST(Td32ScannerTest, AnswersForOffsetsInAndAroundModules) {
  std::vector<uint8_t> data = test::BuildTd32(TwoUnits());
  TDbgTD32InfoScanner scanner(data);
  ASSERT_TRUE(scanner.ValidData());
  EXPECT_EQ(scanner.ParseError(), "");
  const test::TScannerCase cases[] = {
      {"start of the code, no routine", 0x000, "System", "", 0, 10, "System.pas"},
      {"between two line entries", 0x03F, "System", "", 0, 10, "System.pas"},
      {"routine start, unit prefix dropped", 0x040, "System", "Move", 0, 12, "System.pas"},
      {"routine's last byte", 0x07F, "System", "Move", 0x3F, 12, "System.pas"},
      {"past the last line entry of a file", 0x0C0, "System", "", 0, 0, "System.pas"},
      {"next unit's first byte", 0x100, "Unit1", "TForm1.Button1Click", 0, 30, "Unit1.pas"},
      {"inside a class routine", 0x118, "Unit1", "TForm1.Button1Click", 0x18, 31, "Unit1.pas"},
      {"a local routine without decoration", 0x12F, "Unit1", "Helper", 0xF, 0, "Unit1.pas"},
      {"after every routine", 0x130, "Unit1", "", 0, 0, "Unit1.pas"},
      // A module segment's end is inside it, a source range's and a routine's are not.
      {"at the last module's end", 0x180, "Unit1", "", 0, 0, ""},
      {"past every module", 0x181, "", "", 0, 0, ""},
  };
  test::ExpectAnswers(scanner, cases);
}

TEST(Td32ScannerTest, KeepsEverySymbolItReads) {
  std::vector<uint8_t> data = test::BuildTd32(TwoUnits());
  TDbgTD32InfoScanner scanner(data);
  ASSERT_EQ(scanner.Symbols().size(), 5u);  // three routines, a data symbol, a constant
  // The types checked at indexes 2 to 4 show that symbols other than routines are kept as well.
  EXPECT_EQ(scanner.Symbols()[2]->symbolType, td32_symbol::kLocalProc);
  EXPECT_EQ(scanner.Symbols()[3]->symbolType, td32_symbol::kGData);
  EXPECT_EQ(scanner.Symbols()[4]->symbolType, td32_symbol::kConstant);
  EXPECT_EQ(scanner.Modules().size(), 2u);
  EXPECT_EQ(scanner.SourceModules().size(), 2u);
  // Names counts from 1: index 0 and an index past the table both give an empty string.
  EXPECT_EQ(scanner.Names(0), "");
  EXPECT_EQ(scanner.Names(1), "System");
  EXPECT_EQ(scanner.Names(100000), "");
}

TEST(Td32ScannerTest, DisplayName) {
  struct Case {
    const char* name;
    const char* unit;
    const char* expected;
  };
  // The unit prefix is dropped only when it matches the given unit, ignoring case; otherwise the
  // name keeps "Unit1." in front. A $bctr constructor shows as its class, a doubled at sign keeps
  // one, and names made only of markers come out empty.
  const Case cases[] = {
      {"@Unit1@TForm1@Button1Click$qqrp14System@TObject", "Unit1", "TForm1.Button1Click"},
      {"@Unit1@TForm1@Button1Click$qqrp14System@TObject", "UNIT1", "TForm1.Button1Click"},
      {"@Unit1@TForm1@Button1Click$qqrv", "Other", "Unit1.TForm1.Button1Click"},
      {"@Unit1@TForm1@$bctr$qqrv", "Unit1", "TForm1"},
      {"@System@@HandleFinally$qqrv", "System", "@HandleFinally"},
      {"@Unit1@Routine", "Unit1", "Routine"},
      {"@Unit1", "Unit1", "Unit1"},
      {"Plain", "Unit1", "Plain"},
      {"@", "", ""},
      {"@$", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TD32DisplayName(c.name, c.unit), c.expected);
  }
}

TEST(Td32ScannerTest, SignatureTest) {
  std::vector<uint8_t> valid = test::BuildTd32(TwoUnits());
  // Writes the trailer's offset field, which is the last 4 bytes, little-endian.
  auto setTrailerOffset = [](std::vector<uint8_t>& d, uint32_t offset) {
    for (int index = 0; index < 4; ++index) {
      d[d.size() - 4 + index] = static_cast<uint8_t>(offset >> (8 * index));
    }
  };
  auto with = [&](auto change) {
    std::vector<uint8_t> data = valid;
    change(data);
    return data;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    bool valid;
  };
  // The built block begins with FB09, and FB0A in that place is accepted too. The trailing
  // signature sits in the four bytes before the offset, so changing the fifth byte from the end
  // breaks it. IsTD32DebugInfoValid and the scanner must agree, and a rejected block reports no
  // unit.
  const Case cases[] = {
      {"as built", valid, true},
      {"leading FB0A signature", with([](auto& d) { d[3] = 'A'; }), true},
      {"empty", {}, false},
      {"signature and offset only", {'F', 'B', '0', '9', 8, 0, 0, 0}, false},
      {"wrong trailing signature", with([](auto& d) { d[d.size() - 5] = 'B'; }), false},
      {"wrong leading signature", with([](auto& d) { d[0] = 'X'; }), false},
      {"trailer offset past the data",
       with([&](auto& d) { setTrailerOffset(d, static_cast<uint32_t>(d.size() + 1)); }), false},
      {"trailer offset leaves no room for a signature",
       with([&](auto& d) { setTrailerOffset(d, 2); }), false},
      {"cut short", with([](auto& d) { d.resize(d.size() - 1); }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsTD32DebugInfoValid(c.data), c.valid);
    TDbgTD32InfoScanner scanner(c.data);
    EXPECT_EQ(scanner.ValidData(), c.valid);
    EXPECT_EQ(scanner.UnitNameAt(0x40), c.valid ? "System" : "");
  }
}

TEST(Td32ScannerTest, DamagedDirectoriesStopTheWalkWithAReason) {
  struct Case {
    const char* what;
    test::Td32Layout layout;
    const char* error;
  };
  test::Td32Layout badEntrySize = TwoUnits();
  badEntrySize.entrySize = 16;
  test::Td32Layout loop = TwoUnits();
  loop.directoryPointsToItself = true;
  // In both cases the signatures pass, so ValidData stays true and ParseError gives the reason the
  // walk stopped.
  const Case cases[] = {
      {"entry size other than 12", badEntrySize, "TD32 directory entry size is 16, not 12"},
      {"directory chain back to itself", loop, "TD32 directory chain loops"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> data = test::BuildTd32(c.layout);
    TDbgTD32InfoScanner scanner(data);
    EXPECT_TRUE(scanner.ValidData());
    EXPECT_EQ(scanner.ParseError(), c.error);
  }
}

TEST(Td32ScannerTest, SubsectionsReferredToOverAndOverRunOutOfBudget) {
  std::vector<uint8_t> data = test::BuildTd32(TwoUnits());
  // One directory of 20000 entries, each naming the whole symbol area again.
  uint32_t directory = data[4] | data[5] << 8 | data[6] << 16 | data[7] << 24;
  std::vector<uint8_t> firstEntry(data.begin() + directory + 16, data.begin() + directory + 28);
  firstEntry[0] = 0x25, firstEntry[1] = 0x01;  // symbols
  std::vector<uint8_t> bytes(data.begin(), data.begin() + directory + 16);
  // 20000 is 0x4E20, written little-endian into bytes 4 to 6 of the directory to match the entries
  // appended below.
  bytes[directory + 4] = 0x20, bytes[directory + 5] = 0x4E, bytes[directory + 6] = 0;
  for (int entry = 0; entry < 20000; ++entry) {
    bytes.insert(bytes.end(), firstEntry.begin(), firstEntry.end());
  }
  const uint8_t trailer[] = {'F', 'B', '0', 'A', 0, 0, 0, 0};
  bytes.insert(bytes.end(), std::begin(trailer), std::end(trailer));
  // The trailer offset is set to the whole size, the largest value SignatureTest accepts; one more
  // than the size is rejected.
  uint32_t size = static_cast<uint32_t>(bytes.size());
  for (int index = 0; index < 4; ++index) {
    bytes[size - 4 + index] = static_cast<uint8_t>(size >> (8 * index));
  }
  TDbgTD32InfoScanner scanner(bytes);
  EXPECT_TRUE(scanner.ValidData());
  EXPECT_EQ(scanner.ParseError(), "TD32 data refers to the same bytes too often");
  // Symbols must stay fewer than the input's bytes, so entries that repeat cannot make the table
  // grow without bound.
  EXPECT_LT(scanner.Symbols().size(), bytes.size());
}

}  // namespace
}  // namespace tessalo
