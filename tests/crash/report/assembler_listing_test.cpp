/*
 * Drives AssemblerListing with a fake memory and a fake locator to fix the listing's shape.
 * TSegments serves bytes only from registered segments. FixtureMemory lays out a routine and a
 * string in that memory, and Locate maps address ranges to unit, class, routine and line. Each
 * test passes an exception address and these two to AssemblerListing and checks the returned
 * lines: a heading and dash rule per routine or line block, address-prefixed instructions, named
 * call targets and string previews in one comment column, and a marker on the exception line.
 */
#include "crash/report/assembler_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace tessalo {
namespace {

// Readable segments at chosen addresses; everything else is unreadable.
class TSegments : public TStackMemory {
 public:
  // Adding at an existing base replaces that segment's bytes, since the map is keyed by base.
  void Add(uint64_t base, std::vector<uint8_t> bytes) { segments_[base] = std::move(bytes); }
  // Finds the first segment, in base order, that holds the address and returns the bytes left to
  // its end, capped at limit. For example, the 0x300-byte segment at kCode asked at kCode + 0x2F8
  // with limit 16 gives 8. Unmapped addresses give 0.
  size_t ReadableBytes(uint64_t address, size_t limit) override {
    for (const auto& [base, bytes] : segments_) {
      if (address >= base && address < base + bytes.size()) {
        return std::min<size_t>(limit, base + bytes.size() - address);
      }
    }
    return 0;
  }
  // A read must fit wholly in the segment holding its first byte, so a range running into a
  // neighbouring segment fails even when both are mapped.
  bool Read(uint64_t address, void* buffer, size_t size) override {
    if (ReadableBytes(address, size) < size) {
      return false;
    }
    for (const auto& [base, bytes] : segments_) {
      if (address >= base && address < base + bytes.size()) {
        std::memcpy(buffer, &bytes[address - base], size);
      }
    }
    return true;
  }

 private:
  std::map<uint64_t, std::vector<uint8_t>> segments_;
};

// Base of the fake code segment; the listing prints addresses as 16 hex digits, so kRoutine shows
// as 0000000140001040.
constexpr uint64_t kCode = 0x140001000;
constexpr uint64_t kRoutine = kCode + 0x40;  // "Crash" starts here
constexpr uint64_t kHelper = kCode + 0x200;
constexpr uint64_t kText = 0x402000;

CodeLocation Locate(uint64_t address) {
  CodeLocation location;
  if (address >= kCode && address < kRoutine) {
    location.detail = TLocationDetail::Line;
    location.unitFile = "main.cpp";
    location.routineName = "Before";
    location.line = 5;
  } else if (address >= kRoutine && address < kRoutine + 0x80) {
    location.detail = TLocationDetail::Line;
    location.unitFile = "main.cpp";
    location.ownerType = "TApp";
    location.routineName = "Crash";
    const bool second = address >= kRoutine + 8;
    location.line = second ? 11 : 10;
    location.linesIntoRoutine = second ? 1 : 0;
  } else if (address == kHelper) {
    location.detail = TLocationDetail::Line;
    location.unitFile = "util.cpp";
    location.routineName = "Helper";
    location.line = 40;
  }
  return location;
}

// Code from kCode: "Before" as 64 one-byte nops (more than ten instructions), then
// "Crash": push rbp; mov rbp, rsp; call Helper; mov ecx, kText; mov dword [rax], 42
// (the exception); nop; ret; and int3 padding.
TSegments FixtureMemory() {
  // The segment defaults to int3 bytes, so everything after "Crash" up to kHelper reads as
  // padding.
  std::vector<uint8_t> code(0x300, 0xCC);
  std::fill(code.begin(), code.begin() + 0x40, 0x90);
  const uint8_t crash[] = {0x55, 0x48, 0x89, 0xE5,              // +0, +1
                           0x90, 0x90, 0x90, 0x90,              // +4
                           0xE8, 0,    0,    0,    0,           // +8 call
                           0xB9, 0x00, 0x20, 0x40, 0x00,        // +13
                           0xC7, 0x00, 0x2A, 0x00, 0x00, 0x00,  // +18
                           0x90, 0xC3};                         // +24, +25
  std::copy(std::begin(crash), std::end(crash), code.begin() + 0x40);
  // A rel32 call counts from the end of its 5-byte instruction: 0x140001200 - 0x14000104D = 0x1B3,
  // written just after the E8 opcode.
  const int32_t displacement = static_cast<int32_t>(kHelper - (kRoutine + 8 + 5));
  std::memcpy(&code[0x40 + 9], &displacement, 4);
  TSegments memory;
  memory.Add(kCode, code);
  memory.Add(kText, {'H', 'e', 'l', 'l', 'o', '\n', 0});
  return memory;
}

TEST(AssemblerListingTest, LinesAroundTheExceptionWithNamesCommentsAndMarker) {
  TSegments memory = FixtureMemory();
  // kRoutine + 18 = 0x140001052, the store through rax that the fixture marks as the exception.
  const std::vector<std::string> lines = AssemblerListing(kRoutine + 18, memory, Locate);
  std::string all;
  for (const std::string& line : lines) {
    all += line + "\n";
  }
  ASSERT_FALSE(lines.empty());
  // The listing starts with the block of the last change of routine before the exception.
  EXPECT_EQ(lines[0], "; main.TApp.Crash (Line=10 - Offset=0)") << all;
  // The rule under a heading starts with "; " and is as long as the heading text after its own ";
  // ".
  EXPECT_EQ(lines[1], "; " + std::string(lines[0].size() - 2, '-')) << all;
  EXPECT_TRUE(lines[2].starts_with("0000000140001040  push")) << all;
  EXPECT_NE(all.find(";\n; Line=11 - Offset=1\n; ------------------\n"), std::string::npos) << all;
  // The call target goes through Locate and is shown as unit stem and routine, util.Helper.
  EXPECT_NE(all.find("0000000140001048  call    util.Helper\n"), std::string::npos) << all;
  const auto preview = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    // 0x14000104D is kRoutine + 13, the mov whose immediate is kText; its 'Hello.' preview has the
    // newline shown as a dot.
    return line.starts_with("000000014000104D");
  });
  ASSERT_NE(preview, lines.end()) << all;
  EXPECT_TRUE(preview->ends_with("; 'Hello.'")) << all;
  const auto exception = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("0000000140001052");
  });
  ASSERT_NE(exception, lines.end()) << all;
  EXPECT_TRUE(exception->ends_with("; <-- EXCEPTION")) << all;
  // Comments in one column; the listing ends with the return.
  EXPECT_EQ(preview->find("; '"), exception->find("; <--")) << all;
  EXPECT_TRUE(lines.back().starts_with("0000000140001059  ret")) << all;
}

TEST(AssemblerListingTest, TenInstructionsAtMostBeforeTheException) {
  TSegments memory = FixtureMemory();
  // In the nops of "Before": ten of them stand before the exception address.
  const std::vector<std::string> lines = AssemblerListing(kCode + 0x30, memory, Locate);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "; main.Before (Line=5 - Offset=0)");
  // lines[0] and lines[1] are heading and rule, so lines[2] is the first instruction and lines[12]
  // the eleventh, the exception.
  EXPECT_TRUE(lines[2].starts_with("0000000140001026  nop")) << lines[2];
  EXPECT_TRUE(lines[12].starts_with("0000000140001030  nop") && lines[12].ends_with("EXCEPTION"))
      << lines[12];
  // Ten instructions follow the exception address.
  EXPECT_TRUE(lines.back().starts_with("000000014000103A  nop")) << lines.back();
  // Address 0x1000 is in no segment, so nothing is decoded and not even a heading is returned.
  EXPECT_TRUE(AssemblerListing(0x1000, memory, Locate).empty());
}

TEST(AssemblerListingTest, A64BitPointerIntoARoutineIsNamed) {
  TSegments memory;
  // mov rax, kHelper; call rax; ret
  std::vector<uint8_t> code = {0x48, 0xB8};
  for (int i = 0; i < 8; ++i) {
    code.push_back(static_cast<uint8_t>(kHelper >> (8 * i)));
  }
  code.insert(code.end(), {0xFF, 0xD0, 0xC3});
  memory.Add(kRoutine, code);
  const std::vector<std::string> lines = AssemblerListing(kRoutine + 10, memory, Locate);
  ASSERT_GE(lines.size(), 4u);
  // An immediate that Locate resolves to a routine is named like a call target.
  EXPECT_TRUE(lines[2].starts_with("0000000140001040  mov") && lines[2].ends_with("util.Helper"))
      << lines[2];
}

TEST(AssemblerListingTest, RoutineReferences) {
  CodeLocation location;
  // A default location gives an empty reference.
  EXPECT_EQ(RoutineReference(location), "");
  location.detail = TLocationDetail::Routine;
  location.routineName = "Run";
  location.ownerType = "TApp";
  location.unitFile = "app.cpp";
  EXPECT_EQ(RoutineReference(location), "app.TApp.Run");
  location.line = 12;
  location.linesIntoRoutine = 3;
  // With a line set, the reference adds only "(Line=12)"; linesIntoRoutine does not appear, unlike
  // in the listing's headings.
  EXPECT_EQ(RoutineReference(location), "app.TApp.Run (Line=12)");
}

}  // namespace
}  // namespace tessalo
