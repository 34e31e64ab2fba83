#include "skin/data/colour_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tessalo::skin {
namespace {

struct TColourCase {
  const char* text;
  uint32_t expected;
};

constexpr uint32_t kDefault = 0xABCDEF;

class ColourTextTest : public ::testing::TestWithParam<TColourCase> {};

TEST_P(ColourTextTest, ReadsRedGreenBlue) {
  EXPECT_EQ(ParseColourText(GetParam().text, kDefault), GetParam().expected)
      << "text \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColourTextTest,
    ::testing::Values(TColourCase{"83 113 160", 0xA07153}, TColourCase{"  83 113 160  ", 0xA07153},
                      TColourCase{"300 0 0", 0x00002C},  // each number modulo 256
                      TColourCase{"83 113", 0x000053},   // an open second run is not taken
                      TColourCase{"83 113 ", 0x000053},  // trimmed first, so still open
                      TColourCase{"83,113,", 0x007153},  // both runs closed by commas
                      TColourCase{"1 2 3 4", 0x030201},  // only the first three count
                      TColourCase{"r83 g113 b160", 0xA07153}, TColourCase{"no digits", 0x000000},
                      TColourCase{"99999999999 0 0", 0x0000FF},  // 99999999999 mod 256
                      TColourCase{"", kDefault}, TColourCase{"   ", kDefault}),
    [](const ::testing::TestParamInfo<TColourCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace tessalo::skin
