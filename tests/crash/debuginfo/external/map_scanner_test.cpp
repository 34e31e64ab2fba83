/*
 * Gives TDbgMapScanner a hand-written linker map and generated ones, then asks about offsets for
 * unit, routine, distance, line and source. The scanner keeps only code segments and their
 * publics, and it drops line entries that do not rise. Routine, line and source answers stay
 * inside the unit that holds the offset. Other tests cut, empty or reformat the text and expect
 * whatever is still readable to keep answering.
 */
#include "crash/debuginfo/external/map_scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "debug_fixtures.h"
#include "scanner_answers.h"

namespace tessalo {
namespace {

using namespace std::string_literals;

// Three units of code back to back, a data segment, and line entries of which two are
// out of order: 0130 after 0140, and Unit2's 0140, which is not above Unit1's last.
constexpr char kMap[] =
    "\r\n"
    " Start         Length     Name                   Class\r\n"
    " 0001:00401000 00000200H .text                   CODE\r\n"
    " 0002:00402000 00000100H .data                   DATA\r\n"
    "\r\n\r\n"
    "Detailed map of segments\r\n"
    "\r\n"
    " 0001:00000000 00000100 C=CODE     S=.text    G=(none)   M=System   ACBP=A9\r\n"
    " 0001:00000100 00000080 C=CODE     S=.text    G=(none)   M=Unit1    ACBP=A9\r\n"
    " 0001:00000180 00000080 C=CODE     S=.text    G=(none)   M=Unit2    ACBP=A9\r\n"
    " 0002:00000000 00000100 C=DATA     S=.data    G=DGROUP   M=DataUnit ACBP=A9\r\n"
    "\r\n\r\n"
    "  Address         Publics by Name\r\n"
    "\r\n"
    " 0001:00000010       System.@HandleFinally\r\n"
    "\r\n\r\n"
    "  Address         Publics by Value\r\n"
    "\r\n"
    " 0001:00000010       System.@HandleFinally\r\n"
    " 0001:00000040       System.Move\r\n"
    " 0001:00000100       Unit1.TForm1.Button1Click\r\n"
    " 0001:00000140       Unit1.Helper\r\n"
    " 0001:000001A0       Unit2.Late\r\n"
    " 0002:00000008       DataUnit.Counter\r\n"
    "\r\n\r\n"
    "Line numbers for System(System.pas) segment .text\r\n"
    "\r\n"
    "    10 0001:00000010    11 0001:00000020\r\n"
    "\r\n"
    "Line numbers for Unit1(Unit1.pas) segment .text\r\n"
    "\r\n"
    "    30 0001:00000100    31 0001:00000108    40 0001:00000140    39 0001:00000130\r\n"
    "\r\n"
    "Line numbers for Unit2(Unit2.pas) segment .text\r\n"
    "\r\n"
    "     4 0001:00000140     5 0001:00000190     6 0001:000001A8\r\n"
    "\r\n"
    "Bound resource files\r\n"
    "\r\n"
    "Program entry point at 0001:00000010\r\n";

// Wraps a single case as a one-element span so that single checks reuse ExpectAnswers.
void ExpectAt(const TDbgScanner& scanner, const test::TScannerCase& expected) {
  test::ExpectAnswers(scanner, {&expected, 1});
}

TEST(MapScannerTest, AnswersForOffsetsInAndAroundUnits) {
  TDbgMapScanner scanner(kMap);
  // At 0x138 the line is 31 from 0x108, because the 0x130 entry came after 0x140 and was dropped.
  // At 0x180, Helper and Unit1's lines belong to Unit1, and Unit2's own 0x140 entry was dropped,
  // so only the unit name is left. A unit's end is part of it, so 0x200 still gives Unit2.Late at
  // distance 0x60, while 0x201 gives nothing.
  const test::TScannerCase cases[] = {
      {"start of the first unit, before its first routine", 0x00, "System", "", 0, 0, ""},
      {"at a routine's start", 0x10, "System", "System.@HandleFinally", 0, 10, "System.pas"},
      {"inside a routine, past its last line", 0x4F, "System", "System.Move", 0xF, 11,
       "System.pas"},
      {"a unit's end is the next unit's start", 0x100, "Unit1", "Unit1.TForm1.Button1Click", 0, 30,
       "Unit1.pas"},
      {"the dropped out-of-order line is not used", 0x138, "Unit1", "Unit1.TForm1.Button1Click",
       0x38, 31, "Unit1.pas"},
      {"the last unit's start: nothing of the unit before", 0x180, "Unit2", "", 0, 0, ""},
      {"a unit whose public comes later", 0x19F, "Unit2", "", 0, 5, "Unit2.pas"},
      {"inside the last unit", 0x1AC, "Unit2", "Unit2.Late", 0xC, 6, "Unit2.pas"},
      {"at the last unit's end", 0x200, "Unit2", "Unit2.Late", 0x60, 6, "Unit2.pas"},
      {"past the last unit", 0x201, "", "", 0, 0, ""},
      {"far past the code", 0xFFFFFFFF, "", "", 0, 0, ""},
  };
  test::ExpectAnswers(scanner, cases);
}

TEST(MapScannerTest, KeepsCodeEntriesOnlyAndCountsDroppedLines) {
  TDbgMapScanner scanner(kMap);
  // The data segment and DataUnit.Counter are left out, which leaves 3 segments and 5 routines. Of
  // the 9 line entries, Unit1's 0x130 and Unit2's 0x140 are rejected, which leaves 7.
  EXPECT_EQ(scanner.SegmentCount(), 3u);
  EXPECT_EQ(scanner.RoutineCount(), 5u);
  EXPECT_EQ(scanner.LineCount(), 7u);
  EXPECT_EQ(scanner.RejectedLineCount(), 2u);
  EXPECT_EQ(scanner.UnitStartAt(0x100), 0x100u);
  // 0xFF falls inside System, which starts at 0. 0x201 is past the last unit's end.
  EXPECT_EQ(scanner.UnitStartAt(0xFF), 0u);
  EXPECT_EQ(scanner.UnitStartAt(0x201), std::nullopt);
}

TEST(MapScannerTest, WithoutLineSectionsAnswersNamesAndLineZero) {
  std::string text = kMap;
  // Everything from the first line section onward is cut, so names remain while line and source
  // come back as 0 and empty.
  text.erase(text.find("Line numbers for"));
  TDbgMapScanner scanner(text);
  ExpectAt(scanner, {"", 0x44, "System", "System.Move", 4, 0, ""});
}

TEST(MapScannerTest, ReadsLineFeedOnlyFilesAlike) {
  std::string text = kMap;
  // Only the carriage return is erased. The next search starts at the newline left behind, so each
  // pair loses exactly one byte.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  TDbgMapScanner scanner(text);
  ExpectAt(scanner, {"", 0x1AC, "Unit2", "Unit2.Late", 0xC, 6, "Unit2.pas"});
  EXPECT_EQ(scanner.LineCount(), 7u);
}

TEST(MapScannerTest, EmptyLineSectionAddsNoEntry) {
  std::string text = kMap;
  text.insert(text.find("Line numbers for System"),
              "Line numbers for Empty(Empty.pas) segment .text\r\n\r\n");
  TDbgMapScanner scanner(text);
  EXPECT_EQ(scanner.LineCount(), 7u);
  // The first entry read fixes the segment of all later ones: a made-up one would
  // have dropped every real line.
  ExpectAt(scanner, {"", 0x10, "System", "System.@HandleFinally", 0, 10, "System.pas"});
}

TEST(MapScannerTest, DamagedOrMissingSectionsAnswerWhatIsLeft) {
  struct Case {
    const char* what;
    std::string text;
    std::string unitAt10;
  };
  // Each damaged text must still be read without failure. Only the cut that keeps the first
  // segment entry whole still names System at 0x10, and no case has a routine or line there. The s
  // suffix keeps the embedded NULs, which a plain literal would stop at.
  const Case cases[] = {
      {"empty", "", ""},
      {"no class table header: nothing later is read", std::string(kMap).substr(60), ""},
      {"cut inside the second segment entry", std::string(kMap).substr(0, 330), "System"},
      {"only a header", "Detailed map of segments", ""},
      {"NUL bytes", "\0\0 Start Length Name Class\0 0001:"s, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDbgMapScanner scanner(c.text);
    uint32_t distance = 0;
    EXPECT_EQ(scanner.UnitNameAt(0x10), c.unitAt10);
    EXPECT_EQ(scanner.RoutineNameAt(0x10, distance), "");
    EXPECT_EQ(scanner.LineAt(0x10), 0);
  }
}

TEST(MapScannerTest, ReadsGeneratedMapOfManyUnits) {
  // For the generated map, the expected counts are 40 segments and 240 routines, with no line
  // rejected.
  test::FixtureProgram program = test::MakeProgram(40, 6, 5);
  TDbgMapScanner scanner(test::MapTextOf(program));
  EXPECT_EQ(scanner.SegmentCount(), 40u);
  EXPECT_EQ(scanner.RoutineCount(), 240u);
  EXPECT_EQ(scanner.RejectedLineCount(), 0u);
  const test::FixtureUnit& unit = program.units[17];
  const test::FixtureRoutine& routine = unit.routines[4];
  uint32_t distance = 0;
  // Unlike JDBG routine names, map routine names keep the unit prefix.
  EXPECT_EQ(scanner.RoutineNameAt(routine.offset + 9, distance),
            "Unit0017." + routine.className + "." + routine.name);
  EXPECT_EQ(distance, 9u);
  EXPECT_EQ(scanner.LineAt(routine.offset + 9), unit.lines[4 * 5 + 1].second);
  EXPECT_EQ(scanner.SourceNameAt(routine.offset), "Unit0017.pas");
}

TEST(MapScannerTest, FromFileWithoutFileGivesNone) {
  // A missing file gives a null scanner rather than an empty one.
  EXPECT_EQ(TDbgMapScanner::FromFile("/nonexistent/folder/program.map"), nullptr);
}

}  // namespace
}  // namespace tessalo
