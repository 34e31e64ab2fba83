/*
 * Checks the speed tool's log lines. The run header shows the upper-case drive letter and label,
 * and free space in gigabytes with at most two decimals. Write speeds are cut to one decimal and
 * read speeds to two, with no decimals when the result is whole, and a zero time is logged as
 * "more than" the size times 1000. A read that could not start names code 5 and shows other codes
 * as numbers.
 */
#include "tools/speed/speed_texts.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(SpeedTexts, EveryRunOpensWithTheSameBlock) {
  std::vector<std::string> expected = {
      "", "", "Drive K:   -   [tessalo test]", "Free space: 0.02GB", "OS buffer: disabled", ""};
  // 24 << 20 bytes is about 0.0234 GB, shown as 0.02, with '.' as the decimal separator.
  EXPECT_EQ(SpeedTestHeader('k', "[tessalo test]", 24 << 20, '.'), expected);
  EXPECT_EQ(SpeedTestHeader('n', "[]", 0, '.')[2], "Drive N:   -   []");
  EXPECT_EQ(SpeedTestHeader('n', "[]", 0, '.')[3], "Free space: 0GB");
  // 75 << 30 bytes is exactly 75 GB, so no decimals follow.
  EXPECT_EQ(SpeedTestHeader('c', "[]", int64_t{75} << 30, ',')[3], "Free space: 75GB");
}

TEST(SpeedTexts, SpeedsAreCutToOneAndTwoDecimals) {
  struct Case {
    int64_t megabytes;
    uint32_t milliseconds;
    const char* line;
  } writes[] = {
      {64, 1000, "          Write speed: 64MB/sec"},
      {64, 3000, "          Write speed: 21.3MB/sec"},
      {256, 2000, "          Write speed: 128MB/sec"},
      {256, 1999, "          Write speed: 128.0MB/sec"},
      {1, 7, "          Write speed: 142.8MB/sec"},
      {3, 0, "          Write speed: more than 3000MB/sec"},
  };
  for (const auto& c : writes) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WriteSpeedLine(c.megabytes, c.milliseconds, '.'), c.line);
  }
  struct ReadCase {
    long double megabytes;
    float seconds;
    const char* line;
  } reads[] = {
      {64, 1.0f, "          Read speed: 64MB/sec"},
      {64, 3.0f, "          Read speed: 21.33MB/sec"},
      {1, 0.007f, "          Read speed: 142.85MB/sec"},
      {8, 0.0f, "          Read speed: more than 8000MB/sec"},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ReadSpeedLine(c.megabytes, c.seconds, '.'), c.line);
  }
}

TEST(SpeedTexts, AReadThatCouldNotStartIsLoggedAsAFailure) {
  EXPECT_EQ(ReadFailedLine(5), "          Read speed: failed (File access denied)");
  EXPECT_EQ(ReadFailedLine(32), "          Read speed: failed (I/O error 32)");
}

}  // namespace
}  // namespace tessalo
