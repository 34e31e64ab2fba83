#pragma once
// How the report writes times, durations, sizes, addresses and paths.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessalo {

// A local calendar time with the whole-hour offset of local time from UTC.
struct TReportTime {
  int year = 1899;
  int month = 12;  // 1..12
  int day = 30;
  int weekday = 6;  // 0 Sunday .. 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utcOffsetHours = 0;
};

// "Sun, 5 Jan 2025 09:03:07 +0100".
std::string LongDateText(const TReportTime& time);
// "+0100", "-0500", "+0000", "+1000".
std::string TimeZoneText(int utcOffsetHours);
// "2 minutes, 1 second", "1 hour, 0 second", "0 second".
std::string DurationText(uint64_t seconds);

// Bytes in whole megabytes, ties to even: "2048 Mb".
std::string MegabytesText(uint64_t bytes);
// Bytes in gigabytes with up to two decimals: "12.5 Gb", "3 Gb".
std::string GigabytesText(uint64_t bytes);

// Every dotted part zero-padded to three digits; empty gives "000.000.000.000".
std::string PaddedIpAddress(std::string_view address);

// Upper-case hex zero-padded to `digits`.
std::string HexText(uint64_t value, int digits);

// A date-time in days since 1899-12-30 as "yyyy-mm-dd hh:nn:ss".
std::string DaysDateTimeText(double days);
// The calendar time of days since 1899-12-30, with the given zone offset.
TReportTime TimeFromDays(double days, int utcOffsetHours);

// The file name part of a path (after the last "\", "/" or ":").
std::string FileNamePart(std::string_view path);
// The folder of a path as the tables show it: without "\??\" in front and without its
// trailing backslash, unless that leaves a bare drive ("C:\" stays).
std::string FolderText(std::string_view path);

}  // namespace tessalo
