/*
 * Checks the wipe tool's helpers against fixed tables: the status line, the size of each next wipe
 * file, when a pass ends, and the random fill pattern. The pattern fills are compared with draws
 * from the shared generator seeded with the same state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/random_generator.h"
#include "tools/wipe/wipe_plan.h"
#include "tools/wipe/wipe_texts.h"

namespace tessalo {
namespace {

// Free space comes in bytes but is shown and capped in these units.
constexpr int64_t kMB = 1048576;

TEST(WipeTexts, TheStatusLineCountsTheSettingAndFallingFreeSpace) {
  // Speed is bufferMB*1000/ticks, so 64*1000/3000 prints 21.3, and zero ticks prints "-". Free
  // space shows as whole MB rounded down, so 1023 or -1 bytes read 0.
  struct Case {
    int pass;
    int64_t writtenMB, freeBytes, bufferMB;
    uint32_t ticks;
    const char* line;
  } cases[] = {
      {2, 1536, 9000 * kMB, 512, 4000, "Pass: 2    -    1536 of 9000.  Speed: 128MB/sec"},
      {1, 64, 9000 * kMB + kMB - 1, 64, 3000, "Pass: 1    -    64 of 9000.  Speed: 21.3MB/sec"},
      {3, 128, 1023, 64, 16, "Pass: 3    -    128 of 0.  Speed: 4000MB/sec"},
      {1, 8, -1, 8, 5, "Pass: 1    -    8 of 0.  Speed: 1600MB/sec"},
      {1, 64, 500, 64, 0, "Pass: 1    -    64 of 0.  Speed: -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WipeStatusLine(c.pass, c.writtenMB, c.freeBytes, c.bufferMB, c.ticks, '.'), c.line);
  }
}

TEST(WipePlan, FilesTakeTheSettingCutToFreeSpaceAndPattern) {
  struct Case {
    // A file is the smallest of the setting in bytes, the free space and the pattern length, where
    // kNoPatternYet sets no pattern limit. Negative free space gives 0, and 50000 MB is
    // 52428800000 bytes.
    int64_t bufferMB, freeBytes, patternLength, fileBytes;
  } cases[] = {
      {64, 1000 * kMB, kNoPatternYet, 64 * kMB},
      {64, 10 * kMB + 5, kNoPatternYet, 10 * kMB + 5},
      {64, 1000 * kMB, 10 * kMB, 10 * kMB},
      {64, 0, 10 * kMB, 0},
      {64, -1, kNoPatternYet, 0},
      {50000, int64_t{1} << 40, kNoPatternYet, 50000 * kMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bufferMB) + " MB, " + std::to_string(c.freeBytes) + " free");
    EXPECT_EQ(NextWipeFileBytes(c.bufferMB, c.freeBytes, c.patternLength), c.fileBytes);
  }
  // A pass ends once fewer than 1024 bytes are free, and a negative count also ends it.
  EXPECT_FALSE(PassComplete(1024));
  EXPECT_TRUE(PassComplete(1023));
  EXPECT_TRUE(PassComplete(-1));
}

TEST(WipePlan, ThePatternIsTheSharedSequenceBelow255) {
  // Sizes next to multiples of 16, plus 0 and 1 MB, must each match.
  for (size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 47, 48, 49, 1 << 20}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> pattern(size);
    uint32_t state = 12345;
    FillWipePattern(pattern.data(), pattern.size(), state);
    SetRandomState(12345);
    for (size_t i = 0; i < pattern.size(); ++i) {
      // Each byte is the next RandomBelow(255) draw, so it lies in 0..254.
      ASSERT_EQ(pattern[i], RandomBelow(255)) << "byte " << i;
    }
    EXPECT_EQ(state, RandomState()) << "the pattern advances the generator as its draws do";
  }
}

TEST(WipePlan, ThreadsDrawTheSamePattern) {
  const size_t size = (size_t{5} << 20) + 12345;
  std::vector<uint8_t> alone(size);
  uint32_t aloneState = 777;
  FillWipePattern(alone.data(), size, aloneState);
  // Every thread count must give the same bytes and end state as one thread.
  for (unsigned threads : {1u, 2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    std::vector<uint8_t> shared(size);
    uint32_t state = 777;
    FillWipePatternInParallel(shared.data(), size, state, threads);
    EXPECT_TRUE(shared == alone);
    EXPECT_EQ(state, aloneState);
  }
}

}  // namespace
}  // namespace tessalo
