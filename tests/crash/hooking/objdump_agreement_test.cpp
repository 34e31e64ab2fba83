// The length decoder against objdump: every instruction boundary of assembled fixtures
// and, in the Windows build, of the program's whole code section.

#include <gtest/gtest.h>

#include "boundary_comparison.h"

namespace tessalo::hooking {
namespace {

struct TListingCase {
  const char* listing;
  const char* text;
  TCodeMode mode;
  size_t minimumInstructions;
};

void PrintTo(const TListingCase& listingCase, std::ostream* out) {
  *out << listingCase.listing;
}

class ObjdumpAgreementTest : public testing::TestWithParam<TListingCase> {};

TEST_P(ObjdumpAgreementTest, EveryBoundaryAgrees) {
  const TListingCase& listingCase = GetParam();
  const TObjdumpListing listing = ReadObjdumpListing(listingCase.listing);
  const std::vector<uint8_t> text = ReadBinaryFile(listingCase.text);
  ASSERT_FALSE(listing.instructions.empty());
  ASSERT_EQ(listing.instructions.front().address, listing.symbolStarts.front());

  const TBoundaryComparison result =
      CompareBoundaries(text, listing.instructions.front().address, listing, listingCase.mode);

  EXPECT_GE(result.instructionsCompared, listingCase.minimumInstructions);
  std::string report;
  for (size_t i = 0; i < result.mismatches.size() && i < 50; ++i) {
    report += result.mismatches[i] + "\n";
  }
  EXPECT_TRUE(result.mismatches.empty())
      << result.mismatches.size() << " mismatches, the first ones:\n"
      << report;
}

const TListingCase kListings[] = {
    {FIXTURE32_LISTING, FIXTURE32_TEXT, TCodeMode::Bits32, 300},
    {FIXTURE64_LISTING, FIXTURE64_TEXT, TCodeMode::Bits64, 100},
#ifdef PROGRAM_LISTING
    {PROGRAM_LISTING, PROGRAM_TEXT, TCodeMode::Bits64, 10000},
#endif
};

INSTANTIATE_TEST_SUITE_P(Listings, ObjdumpAgreementTest, testing::ValuesIn(kListings),
                         [](const testing::TestParamInfo<TListingCase>& info) {
                           const std::string name = info.param.listing;
                           return name.substr(0, name.find('.'));
                         });

// The comparison itself must notice a decoder that disagrees.
TEST(BoundaryComparisonTest, ReportsADifferentBoundary) {
  TObjdumpListing listing;
  listing.symbolStarts = {0x1000};
  // 48 B8 imm64 listed as if it were 48 B8 imm32 followed by another instruction.
  listing.instructions = {{0x1000, 6, false, "48 b8 .."}, {0x1006, 4, false, ".."}};
  const std::vector<uint8_t> text = {0x48, 0xB8, 1, 2, 3, 4, 5, 6, 7, 8};
  const TBoundaryComparison result = CompareBoundaries(text, 0x1000, listing, TCodeMode::Bits64);
  EXPECT_FALSE(result.mismatches.empty());
}

// A REX byte that objdump shows alone, before another prefix, is part of the next
// instruction; the instruction must still end where objdump's next one begins.
TEST(BoundaryComparisonTest, LoneRexJoinsTheNextInstructionOnlyUpToABoundary) {
  // 40 4A 26 40 01 00: two ignored REX bytes, then es rex add %eax,(%rax).
  const std::vector<uint8_t> text = {0x40, 0x4A, 0x26, 0x40, 0x01, 0x00, 0x90};
  struct TCase {
    uint64_t lastBoundary;
    bool agrees;
  };
  for (const TCase& c : {TCase{0x1006, true}, TCase{0x1005, false}}) {
    TObjdumpListing listing;
    listing.symbolStarts = {0x1000};
    listing.instructions = {{0x1000, 1, true, "40 rex", true},
                            {0x1001, 1, true, "4a rex.WX", true},
                            {0x1002, c.lastBoundary - 0x1002, false, "26 40 01 00", false},
                            {c.lastBoundary, 0x1007 - c.lastBoundary, false, "..", false}};
    const TBoundaryComparison result = CompareBoundaries(text, 0x1000, listing, TCodeMode::Bits64);
    EXPECT_EQ(result.mismatches.empty(), c.agrees) << c.lastBoundary;
  }
}

}  // namespace
}  // namespace tessalo::hooking
