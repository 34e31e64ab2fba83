/*
 * Checks the report's small text formatters one value at a time: durations, time zones and long
 * dates, dates counted in days from 1899-12-30, megabyte and gigabyte sizes, padded IPv4
 * addresses, hex text, and the parts of Windows paths.
 */
#include "crash/report/report_formats.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(ReportFormatsTest, Durations) {
  // Units that are zero are left out, except seconds, which always appear and take "second" for 0
  // and 1, as in "1 hour, 0 second".
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0 second"},
      {1, "1 second"},
      {121, "2 minutes, 1 second"},
      {3600, "1 hour, 0 second"},
      {86400 + 7200 + 60 + 2, "1 day, 2 hours, 1 minute, 2 seconds"},
      {3 * 86400 + 5, "3 days, 5 seconds"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(DurationText(seconds), text) << seconds;
  }
}

TEST(ReportFormatsTest, TimeZonesAndLongDates) {
  EXPECT_EQ(TimeZoneText(10), "+1000");
  EXPECT_EQ(TimeZoneText(-3), "-0300");
  EXPECT_EQ(TimeZoneText(0), "+0000");
  EXPECT_EQ(TimeZoneText(-11), "-1100");
  // The fields read year, month, day, weekday with Sunday as 0, hour, minute, second and zone
  // hours, as the expected text shows.
  TReportTime time{2025, 1, 5, 0, 9, 3, 7, 1};
  EXPECT_EQ(LongDateText(time), "Sun, 5 Jan 2025 09:03:07 +0100");
  // 45658.5 days after 1899-12-30 is Wednesday 2025-01-01 12:00.
  const TReportTime fromDays = TimeFromDays(45658.5, -5);
  EXPECT_EQ(LongDateText(fromDays), "Wed, 1 Jan 2025 12:00:00 -0500");
  // Adding 61 seconds' worth of a day to noon gives 12:01:01.
  EXPECT_EQ(DaysDateTimeText(45658.5 + 1.0 / 86400 * 61), "2025-01-01 12:01:01");
  EXPECT_EQ(DaysDateTimeText(0), "1899-12-30 00:00:00");
}

TEST(ReportFormatsTest, MemoryAndDiskSizes) {
  constexpr uint64_t kMb = 1048576;
  constexpr uint64_t kGb = 1073741824;
  EXPECT_EQ(MegabytesText(2048 * kMb), "2048 Mb");
  // 2.5 rounds to 2 and 3.5 to 4, since halves go to the even number; anything above a half rounds
  // up.
  EXPECT_EQ(MegabytesText(2 * kMb + kMb / 2), "2 Mb");  // tie goes to the even number
  EXPECT_EQ(MegabytesText(3 * kMb + kMb / 2), "4 Mb");
  EXPECT_EQ(MegabytesText(3 * kMb + kMb / 2 + 1), "4 Mb");
  EXPECT_EQ(GigabytesText(3 * kGb), "3 Gb");
  // Gigabytes keep up to two decimals, with trailing zeros dropped; 2 Gb minus one byte rounds to
  // "2 Gb".
  EXPECT_EQ(GigabytesText(12 * kGb + kGb / 2), "12.5 Gb");
  EXPECT_EQ(GigabytesText(kGb + kGb / 4), "1.25 Gb");
  EXPECT_EQ(GigabytesText(2 * kGb - 1), "2 Gb");
  EXPECT_EQ(GigabytesText(0), "0 Gb");
}

TEST(ReportFormatsTest, AddressesAndPaths) {
  EXPECT_EQ(PaddedIpAddress("192.168.1.10"), "192.168.001.010");
  EXPECT_EQ(PaddedIpAddress(""), "000.000.000.000");
  EXPECT_EQ(PaddedIpAddress("0.0.0.0"), "000.000.000.000");
  EXPECT_EQ(HexText(0x140001234, 16), "0000000140001234");
  // The width is a minimum, and wider values are not cut.
  EXPECT_EQ(HexText(0xABCD, 2), "ABCD");
  EXPECT_EQ(FileNamePart("C:\\Windows\\system32\\ntdll.dll"), "ntdll.dll");
  EXPECT_EQ(FolderText("C:\\Windows\\system32\\ntdll.dll"), "C:\\Windows\\system32");
  EXPECT_EQ(FolderText("C:\\boot.exe"), "C:\\");
  EXPECT_EQ(FolderText("\\??\\C:\\Windows\\a.exe"), "C:\\Windows");
  EXPECT_EQ(FolderText("a.exe"), "");
}

}  // namespace
}  // namespace tessalo
