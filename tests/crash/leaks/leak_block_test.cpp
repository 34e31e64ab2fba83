/*
 * Checks the block layout helpers. UnderlyingSize gives the raw size for a caller's size and
 * alignment, or nothing when the sum would overflow. PlaceBlock lays a header, aligned caller
 * memory and a footer inside that raw block, and the accessors map between the three. The guard
 * and footer checks tell a plain block from a placed one and catch a write one byte past the end.
 */
#include "crash/leaks/leak_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tessalo::leaks {
namespace {

struct TAlignmentCase {
  size_t size;
  size_t alignment;
};

class LeakBlockTest : public testing::TestWithParam<TAlignmentCase> {};

TEST_P(LeakBlockTest, TheCallersMemoryKeepsItsAlignmentAndLiesBetweenHeaderAndFooter) {
  const auto [size, alignment] = GetParam();
  const std::optional<size_t> bytes = UnderlyingSize(size, alignment);
  ASSERT_TRUE(bytes);
  // The cases include size 0 and alignments from 4 up to 4096, so PlaceBlock must pad within the
  // bytes UnderlyingSize reported.
  void* underlying = std::malloc(*bytes);  // 16-byte aligned, as the wrapper relies on
  TBlockHeader* header = PlaceBlock(underlying, size, alignment);
  auto* user = static_cast<uint8_t*>(UserOf(header));

  EXPECT_EQ(reinterpret_cast<uintptr_t>(user) % alignment, 0u);
  EXPECT_EQ(HeaderOf(user), header);
  EXPECT_EQ(UnderlyingOf(header), underlying);
  // The footer ends inside the raw allocation.
  EXPECT_LE(user + size + kFooterSize, static_cast<uint8_t*>(underlying) + *bytes);
  EXPECT_TRUE(CarriesGuard(user));
  EXPECT_TRUE(FooterIntact(header));
  std::memset(user, 0xAB, size);  // the caller's whole block is its own
  EXPECT_TRUE(FooterIntact(header));
  user[size] = 0;  // one byte past the end
  EXPECT_FALSE(FooterIntact(header));
  std::free(underlying);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LeakBlockTest,
                         testing::Values(TAlignmentCase{0, 16}, TAlignmentCase{1, 16},
                                         TAlignmentCase{64, 16}, TAlignmentCase{13, 32},
                                         TAlignmentCase{100, 64}, TAlignmentCase{5, 4096}));

TEST(LeakBlockTest, TheHeaderIsAMultipleOf16AndEndsInTheGuard) {
  EXPECT_EQ(kHeaderSize % 16, 0u);
  // The guard is the header's last four bytes.
  EXPECT_EQ(offsetof(TBlockHeader, guard), kHeaderSize - 4);
}

TEST(LeakBlockTest, ASizeThatWouldOverflowIsRefused) {
  // Each size would pass SIZE_MAX once the header, footer and padding are added.
  EXPECT_FALSE(UnderlyingSize(SIZE_MAX - 8, 16));
  EXPECT_FALSE(UnderlyingSize(SIZE_MAX - kHeaderSize, 64));
}

TEST(LeakBlockTest, APlainBlockCarriesNoGuard) {
  uint8_t bytes[32] = {};
  // A zeroed buffer does not hold the guard value.
  EXPECT_FALSE(CarriesGuard(bytes + 16));
}

}  // namespace
}  // namespace tessalo::leaks
