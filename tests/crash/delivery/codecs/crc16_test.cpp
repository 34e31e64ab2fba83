#include "crash/delivery/codecs/crc16.h"

#include <gtest/gtest.h>

#include <string>

namespace tessalo {
namespace {

TEST(Crc16Text, MatchesTheXmodemVariant) {
  struct Case {
    std::string text;
    uint16_t crc;
  } cases[] = {
      {"123456789", 0x31C3},  // the catalogued check value
      {"", 0x0000},           // start value 0, no final XOR
      {"A", 0x58E5},
      {std::string("\xFF\x00\x80", 3), 0x5EEB},  // high bytes index the table unsigned
      {"The quick brown fox jumps over the lazy dog", 0xF0C8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crc16Text(c.text), c.crc) << "text: " << c.text;
  }
}

}  // namespace
}  // namespace tessalo
