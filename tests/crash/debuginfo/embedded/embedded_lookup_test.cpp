/*
 * Checks EmbeddedLineLookup against a fixture debug block whose units lie at kCodeBase inside a
 * module at kModuleBase, and against blocks built by hand with TUnitRecordWriter. The tests trace
 * which unit, owner type, routine and line an address falls in. They also check that addresses
 * outside every unit find nothing, and that reporter units answer only at module level unless
 * asked. Finally they check how code bytes shift a routine's first line, and that damaged blocks
 * still answer from the records read before the damage.
 */
#include "crash/debuginfo/embedded/embedded_debug_info.h"

#include <gtest/gtest.h>

#include <array>

#include "container_fixtures.h"
#include "crash/debuginfo/embedded/container_writer.h"

namespace tessalo {
namespace {

using fixtures::kCodeBase;
using fixtures::kModuleBase;

// Each test parses the fixture block anew, under the current version unless a caller names
// another.
TEmbeddedDebugInfo Sample(uint16_t version = kEmbeddedVersion) {
  return TEmbeddedDebugInfo(fixtures::SampleDebugBlock(version, ""), version, "", true);
}

TEST(EmbeddedLookup, FindsUnitRoutineAndLine) {
  struct Case {
    uint64_t offset;
    const char* ownerType;
    const char* routine;
    int32_t line;
  };
  const Case cases[] = {
      {0x100, "TMainForm", "FormCreate", 10},
      {0x10F, "TMainForm", "FormCreate", 10},
      {0x110, "TMainForm", "FormCreate", 12},
      {0x12F, "TMainForm", "FormCreate", 13},  // the range before a routine opens
      {0x130, "TMainForm", "btnGenerateClick", 20},
      {0x14F, "TMainForm", "btnGenerateClick", 22},
      {0x150, "", "Trail", 40},
      {0x15F, "", "Trail", 40},  // start + size - 1: the last line
  };
  const TEmbeddedDebugInfo info = Sample();
  for (const Case& c : cases) {
    // The hex offset goes into the trace so that a failing case names its address.
    SCOPED_TRACE(::testing::Message() << std::hex << c.offset);
    std::optional<TEmbeddedLocation> location =
        info.EmbeddedLineLookup(kModuleBase, kCodeBase + c.offset);
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->detail, TEmbeddedDetail::Line);
    EXPECT_EQ(location->address, kCodeBase + c.offset);
    EXPECT_EQ(location->unitFile, "main_form.cpp");
    EXPECT_EQ(location->ownerType, c.ownerType);
    EXPECT_EQ(location->routineName, c.routine);
    EXPECT_EQ(location->line, c.line);
  }
}

TEST(EmbeddedLookup, AddressesOutsideTheUnitsAreNotFound) {
  const TEmbeddedDebugInfo info = Sample();
  // 0x0 and 0xFF lie before the first unit, 0x160 through 0x1FF between the units, and 0x220 past
  // the last. Each must give no location at all, not a Module-level answer.
  for (uint64_t offset : {0x0ull, 0xFFull, 0x160ull, 0x1FFull, 0x220ull}) {
    EXPECT_FALSE(info.EmbeddedLineLookup(kModuleBase, kCodeBase + offset)) << std::hex << offset;
  }
  // The same address under a different module base finds nothing, so the answer depends on the
  // base passed in and not on the address alone.
  EXPECT_FALSE(info.EmbeddedLineLookup(0x800000, kCodeBase + 0x100));
}

TEST(EmbeddedLookup, ReporterUnitsAreHiddenUnlessAskedFor) {
  const TEmbeddedDebugInfo info = Sample();
  // Without the last argument the reporter's unit still answers, but only with Module detail: the
  // address is kept and every source field is empty or zero.
  std::optional<TEmbeddedLocation> hidden = info.EmbeddedLineLookup(kModuleBase, kCodeBase + 0x215);
  ASSERT_TRUE(hidden.has_value());
  EXPECT_EQ(hidden->detail, TEmbeddedDetail::Module);
  EXPECT_EQ(hidden->address, kCodeBase + 0x215);
  EXPECT_EQ(hidden->unitFile, "");
  EXPECT_EQ(hidden->routineName, "");
  EXPECT_EQ(hidden->line, 0);

  // Passing no code bytes and true as the last argument gives the unit's file, routine and line.
  std::optional<TEmbeddedLocation> shown =
      info.EmbeddedLineLookup(kModuleBase, kCodeBase + 0x215, {}, true);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->unitFile, "block_cipher.cpp");
  EXPECT_EQ(shown->routineName, "DecipherBlock");
  EXPECT_EQ(shown->line, 7);
}

TEST(EmbeddedLookup, LinesIntoRoutineFollowTheRoutinesFirstCode) {
  // FormCreate opens with push rbp; mov rbp,rsp, btnGenerateClick with sub rsp,
  // Trail with push rbx.
  std::array<uint8_t, 0x60> code{};
  const std::array<uint8_t, 4> frame = {0x55, 0x48, 0x89, 0xE5};
  std::copy(frame.begin(), frame.end(), code.begin());
  code[0x30] = 0x48;
  code[0x31] = 0x83;
  code[0x50] = 0x53;
  // The 0x60 bytes start at kCodeBase + 0x100, so FormCreate's opening sits at index 0,
  // btnGenerateClick's at 0x30 and Trail's at 0x50.
  const TCodeBytes bytes{kCodeBase + 0x100, code};

  struct Case {
    uint64_t offset;
    int32_t withCode;
    int32_t withoutCode;
  };
  // linesIntoRoutine is the line minus the routine's first line. Without code bytes FormCreate's
  // first line drops to 9, so 0x125 gives 13 - 9 = 4, while its frame keeps 10 and gives 3.
  // btnGenerateClick drops to 19 either way, so 0x145 gives 22 - 19 = 3.
  const Case cases[] = {
      {0x100, 0, 1},  // line 10 of a routine that starts at line 10
      {0x125, 3, 4},  // line 13
      {0x130, 1, 1},  // line 20, first line lowered to 19
      {0x145, 3, 3},  // line 22
      {0x155, 0, 1},  // line 40, push rbx keeps the first line
  };
  const TEmbeddedDebugInfo info = Sample();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.offset);
    EXPECT_EQ(info.EmbeddedLineLookup(kModuleBase, kCodeBase + c.offset, bytes)->linesIntoRoutine,
              c.withCode);
    EXPECT_EQ(info.EmbeddedLineLookup(kModuleBase, kCodeBase + c.offset)->linesIntoRoutine,
              c.withoutCode);
  }
}

TEST(EmbeddedLookup, FirstLineRule) {
  struct Case {
    const char* routine;
    std::vector<uint8_t> code;
    int32_t firstLine;
  };
  // With a start line of 10, the first line stays 10 only after the complete openings listed here,
  // or for Initialization without code. A cut frame, another opening or no code lowers it to 9,
  // and Finalization is lowered even after a full frame.
  const Case cases[] = {
      {"Paint", {0x55, 0x8B, 0xEC}, 10},
      {"Paint", {0x55, 0x48, 0x89, 0xE5}, 10},
      {"Paint", {0x53, 0x48}, 10},
      {"Paint", {0x55, 0x48, 0x89}, 9},
      {"Paint", {0x48, 0x83, 0xEC, 0x28}, 9},
      {"Paint", {}, 9},
      {"Initialization", {}, 10},
      {"Finalization", {0x55, 0x8B, 0xEC}, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoutineFirstLine(c.routine, 10, c.code), c.firstLine)
        << c.routine << " " << c.code.size();
  }
}

TEST(EmbeddedLookup, StepsOfZeroAndNegativeLines) {
  const TDebugNameWriter names(kEmbeddedVersion, "");
  const std::vector<std::string> routine = {"TSkinForm", "Paint"};
  const std::vector<std::string> create = {".Create"};
  TUnitRecordWriter unit(names, "skin_form.cpp", 100, 0x1000);
  unit.AddEntry(0, 0, &routine);    // opens Paint at the unit's start
  unit.AddEntry(0, 0x10);           // 0x1000..0x100F line 100, then line + 0
  unit.AddEntry(-50, 0x10);         // 0x1010..0x101F line 100, then 50
  unit.AddEntry(7, 0xFFFF);         // escape form: 0x1020..0x1101E line 50
  unit.AddEntry(1, 0x10, &create);  // .Create of the class before
  // Finish takes the unit's size, so the unit ends at 0x1000 + 0x10040 = 0x11040, where at()
  // answers none.
  const TEmbeddedDebugInfo info(DebugBlockOf(kEmbeddedVersion, {unit.Finish(0x10040)}),
                                kEmbeddedVersion, "", true);
  // at() joins owner, routine and line into one string, or "none", so each expectation is a single
  // comparison.
  auto at = [&](uint64_t offset) {
    std::optional<TEmbeddedLocation> location =
        info.EmbeddedLineLookup(kModuleBase, kCodeBase + offset);
    return location ? location->ownerType + "." + location->routineName + ":" +
                          std::to_string(location->line)
                    : std::string("none");
  };
  EXPECT_EQ(at(0x1000), "TSkinForm.Paint:100");
  EXPECT_EQ(at(0x1015), "TSkinForm.Paint:100");
  EXPECT_EQ(at(0x1020), "TSkinForm.Paint:50");
  EXPECT_EQ(at(0x1101E), "TSkinForm.Paint:50");
  // An entry's line step applies after its range: 0x1101F opens the row at 50 + 7 = 57, and the
  // .Create entry adds 1 to reach 58.
  EXPECT_EQ(at(0x1101F), "TSkinForm.Paint:57");
  EXPECT_EQ(at(0x1102F), "TSkinForm.Create:58");
  EXPECT_EQ(at(0x1103F), "TSkinForm.Create:58");
  EXPECT_EQ(at(0x11040), "none");
}

TEST(EmbeddedLookup, DamageEndsTheUnitList) {
  std::vector<uint8_t> block = fixtures::SampleDebugBlock(kEmbeddedVersion, "");
  // A unit count larger than the records: the records that are there still answer.
  block[0] = 9;
  const TEmbeddedDebugInfo info(block, kEmbeddedVersion, "", true);
  // Reading stops where the records run out, so only the two units present are listed and a lookup
  // in them still succeeds.
  EXPECT_EQ(info.Units().size(), 2u);
  EXPECT_TRUE(info.EmbeddedLineLookup(kModuleBase, kCodeBase + 0x100));

  // A line program cut in the middle of a routine name: the walk ends there.
  const TDebugNameWriter names(kEmbeddedVersion, "");
  TUnitRecordWriter unit(names, "cut.cpp", 1, 0);
  unit.MoveTo(0x10, 2);
  unit.AddRawBytes({0x01, 20, 'a'});
  const TEmbeddedDebugInfo cut(DebugBlockOf(kEmbeddedVersion, {unit.Finish(0x20)}),
                               kEmbeddedVersion, "", true);
  // 0x18 falls in the row that MoveTo wrote before the cut bytes, so that row survives the walk
  // ending.
  EXPECT_EQ(cut.EmbeddedLineLookup(kModuleBase, kCodeBase + 0x18)->line, 2);
}

}  // namespace
}  // namespace tessalo
