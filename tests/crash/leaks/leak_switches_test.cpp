/*
 * Checks ReadLeakSwitches on a 16-byte header built by Header: a little-endian magic in bytes 0 to
 * 3, the version in bytes 4 and 5, flags at byte 14 and a host byte at 15. Switches come back only
 * for an accepted magic and version, and never from fewer than 16 bytes.
 */
#include "crash/leaks/leak_switches.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessalo::leaks {
namespace {

std::vector<uint8_t> Header(uint32_t magic, uint16_t version, uint8_t flags, uint8_t host) {
  std::vector<uint8_t> bytes(16, 0);
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<uint8_t>(magic >> (8 * i));
  }
  bytes[4] = static_cast<uint8_t>(version);
  bytes[5] = static_cast<uint8_t>(version >> 8);
  bytes[14] = flags;
  bytes[15] = host;
  return bytes;
}

TEST(LeakSwitchesTest, ReadFromHeadersOfVersion6000AndLater) {
  struct TCase {
    uint32_t magic;
    uint16_t version;
    bool found;
  };
  // Versions 6020, 6000 and 601 are read; 5999 and 599 are not. A magic that differs from an
  // accepted one in its lowest bit is refused.
  const TCase cases[] = {{0x100FAB10, 6020, true}, {0x000FAB10, 6000, true},
                         {0x100FAB10, 601, true},  {0x100FAB10, 5999, false},
                         {0x100FAB10, 599, false}, {0x100FAB11, 6020, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.magic << std::dec << " " << c.version);
    const auto switches = ReadLeakSwitches(Header(c.magic, c.version, 31, 1));
    ASSERT_EQ(switches.has_value(), c.found);
    if (c.found) {
      EXPECT_EQ(switches->flags, 31);
      // A host byte of 1 reads as useHostSwitches true.
      EXPECT_TRUE(switches->useHostSwitches);
    }
  }
}

TEST(LeakSwitchesTest, AShortHeaderHasNone) {
  std::vector<uint8_t> bytes = Header(0x100FAB10, 6020, 31, 0);
  bytes.resize(15);
  EXPECT_FALSE(ReadLeakSwitches(bytes));
}

}  // namespace
}  // namespace tessalo::leaks
