/*
 * Tests ApplyExternalAnswer, which copies a TDbgLocationInfo answer from an external debug-info
 * source into a CodeLocation, and the Locate method of TDbgDebugInfoSource. The parameterized
 * cases show how the routine text is split. A leading part that names the unit is dropped,
 * whatever its case, and any other leading part becomes the owner type. A leading "@" on the
 * routine becomes "_". The unit file is the last path component of the source file, or of the unit
 * text when there is no source file. TableScanner and TableSource drive Locate through a fake
 * scanner to show how an address becomes a code offset and a line count.
 */
#include "crash/debuginfo/lookup/external_answer.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

// One answer and its expected decoding. The first four fields feed TDbgLocationInfo, and the rest
// are the CodeLocation fields expected back.
struct AnswerCase {
  const char* unitText;
  const char* sourceFile;
  const char* routineText;
  int32_t line;
  TLocationDetail detail;
  const char* unitFile;
  const char* ownerType;
  const char* routineName;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << '"' << c.routineText << '"';
}

class ExternalAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(ExternalAnswerTest, SplitsTheRoutineText) {
  const AnswerCase& c = GetParam();
  TDbgLocationInfo info;
  // Address and linesIntoRoutine are the same in every case; only the address is checked to be
  // copied through.
  info.address = 0x401234;
  info.unitText = c.unitText;
  info.sourceFile = c.sourceFile;
  info.routineText = c.routineText;
  info.line = c.line;
  info.linesIntoRoutine = 3;
  CodeLocation location;
  ASSERT_TRUE(ApplyExternalAnswer(info, location));
  EXPECT_EQ(location.address, 0x401234u);
  EXPECT_EQ(location.detail, c.detail);
  EXPECT_EQ(location.unitFile, c.unitFile);
  EXPECT_EQ(location.ownerType, c.ownerType);
  EXPECT_EQ(location.routineName, c.routineName);
  EXPECT_EQ(location.line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExternalAnswerTest,
    testing::Values(
        AnswerCase{"Mainform", "C:\\src\\Mainform.pas", "Mainform.TMainForm.btnGenerateClick", 120,
                   TLocationDetail::Line, "Mainform.pas", "TMainForm", "btnGenerateClick"},
        // "unit.routine" of the module's own unit names no class, whatever the case.
        AnswerCase{"Vormtpu", "vormtpu.pas", "VORMTPU.Trail", 40, TLocationDetail::Line,
                   "vormtpu.pas", "", "Trail"},
        // "class.routine" keeps the class.
        AnswerCase{"Vormtpu", "vormtpu.pas", "TVormMemo.Add", 40, TLocationDetail::Line,
                   "vormtpu.pas", "TVormMemo", "Add"},
        // Without a source file the unit text names the file; without a line, detail 3.
        AnswerCase{"lib/Helpers.obj", "", "Helpers.Stub", 0, TLocationDetail::Unit, "Helpers.obj",
                   "", "Stub"},
        AnswerCase{"", "", "Plain", 0, TLocationDetail::Routine, "", "", "Plain"},
        AnswerCase{"Unit", "/src/unit.cpp", "@Hidden", 7, TLocationDetail::Line, "unit.cpp", "",
                   "_Hidden"},
        AnswerCase{"Unit", "", "Unit.@Init", 7, TLocationDetail::Line, "Unit", "", "_Init"}));

// An empty routine text is refused with false even though a unit and a line are present. The
// location keeps its default detail, None.
TEST(ExternalAnswerTest, RefusesAnAnswerWithoutRoutine) {
  TDbgLocationInfo info;
  info.unitText = "Unit";
  info.line = 5;
  CodeLocation location;
  EXPECT_FALSE(ApplyExternalAnswer(info, location));
  EXPECT_EQ(location.detail, TLocationDetail::None);
}

// A negative count from the source is clamped to zero rather than copied.
TEST(ExternalAnswerTest, LinesIntoRoutineIsNeverNegative) {
  TDbgLocationInfo info;
  info.routineText = "R";
  info.line = 10;
  info.linesIntoRoutine = -4;
  CodeLocation location;
  ASSERT_TRUE(ApplyExternalAnswer(info, location));
  EXPECT_EQ(location.linesIntoRoutine, 0);
}

// A scanner over a table of routines with line starts.
class TableScanner : public TDbgScanner {
 public:
  // Offsets below 0x200 lie in unit "Mainform"; above that the empty name makes Locate fail, as
  // checked for offset 0x300.
  std::string UnitNameAt(uint32_t offset) const override {
    return offset < 0x200 ? "Mainform" : "";
  }
  // Two routines start at offsets 0 and 0x100, and the distance is measured from the nearer start.
  // For example, 0x140 gives start 0x100 and distance 0x40.
  std::string RoutineNameAt(uint32_t offset, uint32_t& distance) const override {
    uint32_t start = offset < 0x100 ? 0 : 0x100;
    distance = offset - start;
    return start == 0 ? "Mainform.TMainForm.FormCreate" : "Mainform.TMainForm.FormDestroy";
  }
  int32_t LineAt(uint32_t offset) const override { return 100 + static_cast<int32_t>(offset / 16); }
  std::string SourceNameAt(uint32_t) const override { return "Mainform.pas"; }
};

// A source that always opens and is always usable, answering every question through TableScanner.
class TableSource : public TDbgDebugInfoSource {
 public:
  using TDbgDebugInfoSource::TDbgDebugInfoSource;
  bool OpenSource() override { return true; }
  bool IsUsable() const override { return true; }

 protected:
  const TDbgScanner* Scanner() const override { return &scanner_; }

 private:
  TableScanner scanner_;
};

TEST(DebugInfoSourceTest, LocateCountsLinesFromTheRoutineStart) {
  TableSource source(0x400000);
  TDbgLocationInfo info;
  ASSERT_TRUE(source.Locate(0x400000 + 0x1000 + 0x140, info));
  EXPECT_EQ(info.routineText, "Mainform.TMainForm.FormDestroy");
  EXPECT_EQ(info.line, 120);
  EXPECT_EQ(info.linesIntoRoutine, 4);
  // The answer points back at the source that produced it.
  EXPECT_EQ(info.source, &source);
  EXPECT_FALSE(source.Locate(0x400000 + 0x1000 + 0x300, info)) << "outside every unit";
  EXPECT_FALSE(source.Locate(0x400000 + 0x20, info)) << "in the headers, before the code";
  // An offset of 0x100000000 does not fit the scanner's 32-bit offsets, so Locate refuses it.
  // Truncating it would land on offset 0 and wrongly find FormCreate.
  EXPECT_FALSE(source.Locate(0x400000 + 0x1000 + 0x100000000, info)) << "beyond 32-bit offsets";
}

}  // namespace
}  // namespace tessalo
