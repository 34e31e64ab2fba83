/*
 * Checks how RoutineLength measures a routine: it decodes instruction by instruction up to and
 * including the first instruction whose opcode is in the return row (ret, ret imm16, far ret, and
 * also leave). Undecodable bytes count one each, and the whole span is returned when no end is
 * found.
 */
#include <gtest/gtest.h>

#include <vector>

#include "crash/hooking/instruction_length.h"

namespace tessalo::hooking {
namespace {

struct TRoutineCase {
  const char* name;
  TCodeMode mode;
  std::vector<uint8_t> bytes;
  size_t length;
};

// A C3 inside mov's immediate or after 0F does not end the routine, so only opcode positions found
// by decoding count.
TEST(RoutineLengthTest, StopsAfterTheFirstOpcodeOfTheReturnRow) {
  const TRoutineCase cases[] = {
      {"ends at ret", TCodeMode::Bits64, {0x55, 0x48, 0x89, 0xE5, 0x5D, 0xC3, 0x90, 0xC3}, 6},
      {"ret imm16 includes its immediate", TCodeMode::Bits32, {0x55, 0xC2, 0x08, 0x00, 0xCC}, 4},
      {"far ret", TCodeMode::Bits32, {0x90, 0xCB, 0x90}, 2},
      {"rep ret", TCodeMode::Bits64, {0xF3, 0xC3, 0x90}, 2},
      {"leave lies in the row", TCodeMode::Bits32, {0x90, 0xC9, 0xC3}, 2},
      {"a C3 inside an immediate does not end it",
       TCodeMode::Bits64,
       {0xB8, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3},
       6},
      {"a C3 in the 0F map does not end it", TCodeMode::Bits64, {0x0F, 0xC3, 0x01, 0xC3}, 4},
      {"undecodable bytes count one each", TCodeMode::Bits64, {0x06, 0x07, 0xC3, 0x90}, 3},
      {"no end: the whole span", TCodeMode::Bits64, {0x90, 0x90, 0x48, 0x8B}, 4},
      {"empty span", TCodeMode::Bits64, {}, 0},
  };
  for (const TRoutineCase& c : cases) {
    EXPECT_EQ(RoutineLength(c.bytes, c.mode), c.length) << c.name;
  }
}

}  // namespace
}  // namespace tessalo::hooking
