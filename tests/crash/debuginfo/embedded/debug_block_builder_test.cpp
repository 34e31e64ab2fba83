/*
 * Round-trips routine ranges through BuildDebugBlock and reads them back with TEmbeddedDebugInfo.
 * It checks how routines are grouped into unit records, how class names are shortened or repeated,
 * and that overlapping ranges are dropped. All offsets count from kCode, and Describe renders a
 * lookup as "file Class.routine:line", or "none" when no record covers the address.
 */
#include "debug_data_writer/debug_block_builder.h"

#include <gtest/gtest.h>

#include "crash/debuginfo/embedded/embedded_debug_info.h"
#include "crash/debuginfo/embedded/embedded_format.h"

namespace tessalo::writer {
namespace {

constexpr uint64_t kBase = 0x140000000;
constexpr uint64_t kCode = kBase + 0x1000;

// Routine and At turn offsets into absolute addresses above kCode, which keeps the tables short.
TRoutineRange Routine(std::string ownerType, std::string name, uint64_t low, uint64_t high,
                      std::vector<TCodeSegment> segments) {
  return {std::move(ownerType), std::move(name), kCode + low, kCode + high, std::move(segments)};
}

TCodeSegment At(uint64_t offset, std::string file, int32_t line) {
  return {kCode + offset, std::move(file), line};
}

std::string Describe(const TEmbeddedDebugInfo& info, uint64_t offset) {
  std::optional<TEmbeddedLocation> location =
      info.EmbeddedLineLookup(kBase, kCode + offset, {}, true);
  if (!location) {
    return "none";
  }
  return location->unitFile + " " + location->ownerType + "." + location->routineName + ":" +
         std::to_string(location->line);
}

TEST(DebugBlockBuilder, ProgramsReadBackAsWritten) {
  const std::vector<TRoutineRange> routines = {
      Routine("TMainForm", "FormCreate", 0x0, 0x40,
              {At(0x0, "main_form.cpp", 30), At(0x10, "main_form.cpp", 31),
               At(0x20, "main_form.cpp", 12)}),
      // Right after it, a routine of the same class: one record.
      Routine("TMainForm", "btnGenerateClick", 0x40, 0x90,
              {At(0x40, "main_form.cpp", 100), At(0x60, "main_form.cpp", 40000)}),
      Routine("", "Trail", 0x90, 0xA0, {At(0x90, "main_form.cpp", 7)}),
      // A far gap: a new record, with the class named again.
      Routine("TMainForm", "FormDestroy", 0x10000, 0x10020, {At(0x10000, "main_form.cpp", 50)}),
      // Code of another file inside a routine: its own record, the routine re-opened.
      Routine("vector<int>", "push_back", 0x10020, 0x10040,
              {At(0x10020, "stl_vector.h", 1280), At(0x10030, "new_allocator.h", 137)}),
      // No line information: not covered.
      Routine("", "crt", 0x10040, 0x10050, {At(0x10040, "", 0)}),
  };
  const TDebugBlock block = BuildDebugBlock(routines, kCode, "");
  // The four records are the first three routines, FormDestroy after the gap, and push_back split
  // by file. The line-less crt adds no record.
  EXPECT_EQ(block.unitCount, 4u);
  EXPECT_EQ(block.routineCount, 6u);
  const TEmbeddedDebugInfo info(block.bytes, kEmbeddedVersion, "", true);

  const std::pair<uint64_t, const char*> expected[] = {
      {0x0, "main_form.cpp TMainForm.FormCreate:30"},
      {0x1F, "main_form.cpp TMainForm.FormCreate:31"},
      {0x3F, "main_form.cpp TMainForm.FormCreate:12"},
      {0x40, "main_form.cpp TMainForm.btnGenerateClick:100"},
      {0x8F, "main_form.cpp TMainForm.btnGenerateClick:40000"},
      {0x90, "main_form.cpp .Trail:7"},
      {0x9F, "main_form.cpp .Trail:7"},
      {0xA0, "none"},  // a gap ends the record
      {0xFFFF, "none"},
      {0x10000, "main_form.cpp TMainForm.FormDestroy:50"},
      {0x10025, "stl_vector.h vector<int>.push_back:1280"},
      {0x1003F, "new_allocator.h vector<int>.push_back:137"},
      {0x10045, "none"},
  };
  for (const auto& [offset, text] : expected) {
    EXPECT_EQ(Describe(info, offset), text) << std::hex << offset;
  }
}

TEST(DebugBlockBuilder, NamesKeepTheReadersSplitRight) {
  // lastClass carries the previous routine's class between calls. A repeated class is stored as a
  // bare leading point, as with FormDestroy.
  std::string lastClass;
  auto parts = [&](std::string ownerType, std::string name) {
    return StoredRoutineParts(Routine(std::move(ownerType), std::move(name), 0, 1, {}), lastClass);
  };
  EXPECT_EQ(parts("TMainForm", "FormCreate"),
            (std::vector<std::string>{"TMainForm", "FormCreate"}));
  EXPECT_EQ(parts("TMainForm", "FormDestroy"), (std::vector<std::string>{".FormDestroy"}));
  // A point inside a bare name or a class becomes an underscore, so the reader's split at the
  // first point is not misled. "operator." is kept as it is.
  EXPECT_EQ(parts("", "free.routine"), (std::vector<std::string>{"free_routine"}));
  EXPECT_EQ(parts("map<int, 1.5>", "at"), (std::vector<std::string>{"map<int, 1_5>", "at"}));
  EXPECT_EQ(parts("TMainForm", "operator."), (std::vector<std::string>{"TMainForm", "operator."}));
  // Stored parts are cut to 127 characters.
  EXPECT_EQ(parts("", std::string(300, 'r'))[0].size(), 127u);

  // A nested class of a long template keeps its own name.
  const std::string longArguments(200, 'T');
  // For an over-long class, template arguments are dropped from the outer qualifiers to keep the
  // innermost name ("map::node"). If even that is too long, only the last part remains; without
  // nesting, the name is cut: "list<" plus 122 T's is 127 characters.
  const std::pair<std::string, std::string> nested[] = {
      {"map<" + longArguments + ">::node", "map::node"},
      {"ns::map<" + longArguments + ", less<int>>::tree<int>::node<pair<a::b, c>>",
       "ns::map::tree::node<pair<a::b, c>>"},
      {"map<" + longArguments + ">::" + std::string(125, 'n'), std::string(125, 'n')},
      {"list<" + longArguments + ">", "list<" + longArguments.substr(0, 122)},
  };
  for (const auto& [ownerType, stored] : nested) {
    // Cleared each time so the class is written in full rather than as a repeat point.
    lastClass.clear();
    EXPECT_EQ(parts(ownerType, "~node")[0], stored) << ownerType;
  }
}

TEST(DebugBlockBuilder, OverlappingRangesAreLeftOut) {
  const std::vector<TRoutineRange> routines = {
      Routine("", "First", 0x0, 0x20, {At(0x0, "a.cpp", 1)}),
      Routine("", "Folded", 0x10, 0x30, {At(0x10, "b.cpp", 2)}),
  };
  const TDebugBlock block = BuildDebugBlock(routines, kCode, "");
  // Folded starts at 0x10, inside First's range 0x0..0x20, so only First is written, and 0x15
  // resolves to it.
  EXPECT_EQ(block.routineCount, 1u);
  const TEmbeddedDebugInfo info(block.bytes, kEmbeddedVersion, "", true);
  EXPECT_EQ(Describe(info, 0x15), "a.cpp .First:1");
}

}  // namespace
}  // namespace tessalo::writer
