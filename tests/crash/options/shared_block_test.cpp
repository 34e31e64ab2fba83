/*
 * Checks the shared options block. SharedOptionsBlockName forms a name from a process id and a
 * module handle. EncodeSharedOptionsBlock puts a 4-byte little-endian size, which counts the
 * 5-byte header, and a marker byte 1 in front of a stream. DecodeSharedOptionsBlock returns a view
 * of the stream, or nothing.
 */
#include "crash/options/shared_block.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessalo {
namespace {

TEST(SharedOptionsBlock, NameIsProcessIdAndModuleHandleInHex) {
  // The name is 8 hex digits of the process id followed by 16 of the handle, upper case and
  // zero-padded.
  EXPECT_EQ(SharedOptionsBlockName(0x1A2B, 0x7FF6ABCD0000), "00001A2B00007FF6ABCD0000");
  EXPECT_EQ(SharedOptionsBlockName(0xFFFFFFFF, 0), "FFFFFFFF0000000000000000");
}

TEST(SharedOptionsBlock, StartsWithItsSizeAndTheMarker) {
  const std::vector<uint8_t> stream = {0x10, 0x20, 0x30};
  std::vector<uint8_t> block = EncodeSharedOptionsBlock(stream);
  // 3 stream bytes plus the 5 header bytes give a size of 8.
  EXPECT_EQ(block, (std::vector<uint8_t>{8, 0, 0, 0, 1, 0x10, 0x20, 0x30}));

  std::optional<std::span<const uint8_t>> decoded = DecodeSharedOptionsBlock(block);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(std::vector<uint8_t>(decoded->begin(), decoded->end()), stream);
}

TEST(SharedOptionsBlock, ReadsNoFurtherThanItsSize) {
  // A mapping is larger than the block it holds.
  std::vector<uint8_t> block = {7, 0, 0, 0, 1, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
  std::optional<std::span<const uint8_t>> decoded = DecodeSharedOptionsBlock(block);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(std::vector<uint8_t>(decoded->begin(), decoded->end()),
            (std::vector<uint8_t>{0xAA, 0xBB}));
}

TEST(SharedOptionsBlock, UnusableBlocksGiveNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  // A zero marker means nothing has been stored yet, so zeroed memory decodes as no block.
  const Case cases[] = {
      {"empty", {}},
      {"no marker yet", {5, 0, 0, 0, 0}},
      {"fresh zeroed memory", std::vector<uint8_t>(4096, 0)},
      {"size below the header", {4, 0, 0, 0, 1}},
      {"negative size", {0xFF, 0xFF, 0xFF, 0xFF, 1}},
      {"size beyond the bytes", {9, 0, 0, 0, 1, 0, 0, 0}},
      {"cut in the size", {5, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeSharedOptionsBlock(c.block).has_value()) << c.what;
  }
  // A size of 5 with the marker set is a whole header and gives an empty stream.
  EXPECT_TRUE(DecodeSharedOptionsBlock(std::vector<uint8_t>{5, 0, 0, 0, 1}).has_value())
      << "an empty stream is still a block";
}

}  // namespace
}  // namespace tessalo
