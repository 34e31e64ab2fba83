/*
 * WriteSkinStreamProperty puts the store's byte count in front of the store as four little-endian
 * bytes. ReadSkinStreamProperty returns a view of exactly that many bytes after the count, and
 * nothing when the value is too short to hold them. For example, 300 = 0x012C is written as 2C 01
 * 00 00.
 */
#include "skin/store/property_framing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace tessalo::skin {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

TEST(PropertyFramingTest, WritesTheCountBeforeTheStore) {
  EXPECT_THAT(WriteSkinStreamProperty(Bytes{7, 8, 9}), ElementsAre(3, 0, 0, 0, 7, 8, 9));
  EXPECT_THAT(WriteSkinStreamProperty(Bytes{}), ElementsAre(0, 0, 0, 0));

  Bytes store(300, 0x5A);
  Bytes value = WriteSkinStreamProperty(store);
  EXPECT_THAT(Bytes(value.begin(), value.begin() + 4), ElementsAre(0x2C, 0x01, 0, 0));
  std::optional<std::span<const uint8_t>> read = ReadSkinStreamProperty(value);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(Bytes(read->begin(), read->end()), store);
}

TEST(PropertyFramingTest, ReadsOnlyTheCountedBytes) {
  struct Case {
    Bytes value;
    std::optional<Bytes> expected;
  };
  // Bytes after the counted ones are ignored. Each case that yields nothing has a count larger
  // than the bytes that follow it, including the all-FF count, or fewer than four bytes in all.
  const Case cases[] = {
      {{2, 0, 0, 0, 1, 2, 3}, Bytes{1, 2}},
      {{0, 0, 0, 0}, Bytes{}},
      {{3, 0, 0, 0, 1, 2}, std::nullopt},
      {{0xFF, 0xFF, 0xFF, 0xFF, 1}, std::nullopt},
      {{1, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.value));
    std::optional<std::span<const uint8_t>> read = ReadSkinStreamProperty(c.value);
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
      EXPECT_EQ(Bytes(read->begin(), read->end()), *c.expected);
    }
  }
}

}  // namespace
}  // namespace tessalo::skin
