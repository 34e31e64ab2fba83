/*
 * Pins RandomBelow to its linear congruential generator. Each call advances one shared 32-bit
 * state, then scales the state into [0, n) by taking the high half of a 64-bit product, so
 * SetRandomState makes every later result reproducible.
 */
#include "base/random_generator.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(RandomBelow, FollowsTheLinearCongruentialSequence) {
  // state := state * 134775813 + 1; result := high 32 bits of state * n.
  SetRandomState(0);
  EXPECT_EQ(RandomBelow(100), 0u);  // state 1
  EXPECT_EQ(RandomState(), 1u);
  // With n = 0xFFFFFFFF, the high half of 134775814 * n is 134775813, one less than the state.
  EXPECT_EQ(RandomBelow(0xFFFFFFFFu), 134775813u);  // state 134775814
  EXPECT_EQ(RandomState(), 134775814u);

  SetRandomState(0x12345678u);
  uint32_t expectedState = 0x12345678u * 134775813u + 1u;
  uint32_t expected = static_cast<uint32_t>((uint64_t{expectedState} * 255u) >> 32);
  EXPECT_EQ(RandomBelow(255), expected);
  EXPECT_EQ(RandomState(), expectedState);
}

TEST(RandomBelow, StaysBelowBound) {
  SetRandomState(987654321u);
  for (int i = 0; i < 100000; ++i) {
    // A bound of 1 must always give 0, because the high half of state * 1 is zero.
    ASSERT_EQ(RandomBelow(1), 0u);
    ASSERT_LT(RandomBelow(255), 255u);
  }
}

TEST(RandomBelow, WrapsAroundModulo2To32) {
  SetRandomState(0xFFFFFFFFu);
  RandomBelow(10);
  // The multiply-add overflows and wraps in uint32_t, and the expected value wraps the same way.
  EXPECT_EQ(RandomState(), 0xFFFFFFFFu * 134775813u + 1u);
}

}  // namespace
}  // namespace tessalo
