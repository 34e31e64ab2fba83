/*
 * Table tests for two colour helpers: how BlendRgb reads its weight and how SaturationMeasure
 * rounds. Each case runs under SCOPED_TRACE and is compared as six-digit hex text, so a mismatch
 * prints readable colours.
 */
#include "skin/primitives/colour_arithmetic.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace tessalo::skin {
namespace {

std::string Hex(uint32_t colour) {
  std::ostringstream text;
  text << std::hex << std::setw(6) << std::setfill('0') << colour;
  return text.str();
}

// Weight 150 counts in thousandths: 255 × 850 / 1000 = 216.75, which gives 0xD9 (217). Weight 99
// counts in hundredths: 255 × 1 / 100 = 2.55, which gives 0x03. Weight 2000 is 2 × 255 = 510 =
// 0x1FE.
TEST(BlendRgb, WeightsBelow100ArePercentagesAndFrom100UpPerMille) {
  constexpr uint32_t kBlack = 0x000000;
  constexpr uint32_t kWhite = 0xFFFFFF;
  struct Case {
    uint32_t a, b;
    int weight;
    uint32_t mix;
  } cases[] = {
      {kBlack, kWhite, 150, 0xD9D9D9},  // 15 % black
      {kBlack, kWhite, 99, 0x030303},   // 99 % black
      {kBlack, kWhite, 100, 0xE6E6E6},  // 10 % black
      {kBlack, kWhite, 0, kWhite},        {kBlack, kWhite, 1000, kBlack},
      {0x0000FF, 0x00FF00, 50, 0x008080},  // halves round up
      {0x102030, 0x405060, 25, 0x344454},  // each channel on its own
      {kWhite, kBlack, 2000, 0xFEFEFE},    // 510 keeps its low eight bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.a) + " over " + Hex(c.b) + " weight " + std::to_string(c.weight));
    EXPECT_EQ(Hex(BlendRgb(c.a, c.b, c.weight)), Hex(c.mix));
  }
}

// The expected values fit 255 × (max − min) / max, rounded half to even, once the brightest
// channel reaches 160: 200,100,50 gives 38250 / 200 = 191.25, so 191. A colour whose channels all
// stay below 160 gives 200.
TEST(SaturationMeasure, DarkColoursCount200AndTiesGoToEven) {
  struct Case {
    uint32_t red, green, blue;
    int measure;
  } cases[] = {
      {159, 159, 159, 200}, {0, 0, 0, 200},     {159, 0, 100, 200},  {160, 160, 160, 0},
      {255, 0, 0, 255},     {0, 0, 160, 255},   {200, 100, 50, 191}, {250, 100, 100, 153},
      {161, 160, 160, 2},   {170, 169, 169, 2},  // 1.5
      {170, 167, 167, 4},                        // 4.5
      {170, 165, 165, 8},                        // 7.5
      {100, 255, 255, 155},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.red << "," << c.green << "," << c.blue);
    EXPECT_EQ(SaturationMeasure(MakeColour(c.red, c.green, c.blue)), c.measure);
  }
}

}  // namespace
}  // namespace tessalo::skin
