/*
 * Tests TCrashTimes, which keeps the newest crash times up to a limit and reports a loop when that
 * many fall within a span of minutes.
 */
#include "crash/intercept/crash_times.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(CrashTimes, TheTenthCrashWithinAMinuteIsALoop) {
  TCrashTimes times;
  for (int i = 0; i < 9; ++i) {
    times.Add(1000 + i * 5, 10);
    EXPECT_FALSE(times.LoopReached(10, 1)) << i;
  }
  // Ten crashes from 1000 to 1060 span exactly 60 seconds, which still counts as within one
  // minute.
  times.Add(1060, 10);
  EXPECT_TRUE(times.LoopReached(10, 1));
}

TEST(CrashTimes, OnlyTheNewestCountAndTheirSpanMatter) {
  TCrashTimes times;
  for (int i = 0; i < 10; ++i) {
    times.Add(i * 10, 10);  // 90 seconds from first to last
  }
  EXPECT_FALSE(times.LoopReached(10, 1));
  times.Add(95, 10);  // the oldest goes: 10 .. 95
  EXPECT_EQ(times.Count(), 10);
  EXPECT_FALSE(times.LoopReached(10, 1));
  // The kept times run from 10 to 95: 85 seconds is more than one minute but fits within two.
  EXPECT_TRUE(times.LoopReached(10, 2));
  // With zero as the first argument no loop is reported.
  EXPECT_FALSE(times.LoopReached(0, 1));
}

}  // namespace
}  // namespace tessalo
