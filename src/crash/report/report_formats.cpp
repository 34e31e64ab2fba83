/*
 * Turns report values into text: calendar times, durations, memory and disk sizes, padded IP
 * addresses, hex numbers and the file or folder part of a path. TimeFromDays splits a day count
 * since 1899-12-30 into a TReportTime through CivilFromDays, which LongDateText and
 * DaysDateTimeText then print. The functions keep no state. The two name tables are only indexed
 * after the index has been wrapped into their range.
 */
#include "crash/report/report_formats.h"

#include <cmath>
#include <cstdio>

namespace tessalo {
namespace {

// Indexed by TReportTime::weekday, where 0 is Sunday; LongDateText wraps the value with (w % 7 +
// 7) % 7, so even a negative weekday lands in the table.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed as (month + 11) % 12, so month 1 gives index 0 and month 12 gives index 11.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only counts above one get the plural "s", so 0 gives "0 second", 1 gives "1 second" and 2 gives
// "2 seconds".
void AppendUnit(std::string& text, uint64_t count, const char* unit) {
  text += std::to_string(count);
  text += ' ';
  text += unit;
  if (count > 1) {
    text += 's';
  }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  // Moves the epoch to 0000-03-01 so that leap days fall at the end of a year; 146097 is the
  // number of days in a 400-year era. Trace for z = 0: z = 719468, era 4, doe 135080, yoe 369, doy
  // 306, mp 10, so day 1, month 1 and year 1970.
  z += 719468;
  // Subtracting 146096 first makes the division round down for negative day counts, so dates
  // before the epoch get the right era.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March, so 0..9 are March to December and 10..11 are January and
  // February; those two belong to the next civil year, hence the +1 for the year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

// Sign, then the hour count padded to two digits, then "00": -5 gives "-0500" and 0 gives "+0000".
std::string TimeZoneText(int utcOffsetHours) {
  std::string text = utcOffsetHours < 0 ? "-" : "+";
  const int hours = utcOffsetHours < 0 ? -utcOffsetHours : utcOffsetHours;
  if (hours < 10) {
    text += '0';
  }
  return text + std::to_string(hours) + "00";
}

std::string LongDateText(const TReportTime& time) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s, %d %s %d %02d:%02d:%02d %s",
                kWeekdays[(time.weekday % 7 + 7) % 7], time.day, kMonths[(time.month + 11) % 12],
                time.year, time.hour, time.minute, time.second,
                TimeZoneText(time.utcOffsetHours).c_str());
  return buffer;
}

// Days, hours and minutes are written only when they are nonzero, but seconds always are: 3601
// gives "1 hour, 1 second" and 59 gives "59 seconds".
std::string DurationText(uint64_t seconds) {
  const uint64_t days = seconds / 86400;
  // Hours are taken modulo 24 and minutes modulo 60, so each unit holds only what is left after
  // the larger ones.
  const uint64_t hours = seconds / 3600 % 24;
  const uint64_t minutes = seconds / 60 % 60;
  std::string text;
  const std::pair<uint64_t, const char*> larger[] = {
      {days, "day"}, {hours, "hour"}, {minutes, "minute"}};
  for (const auto& [count, unit] : larger) {
    if (count > 0) {
      AppendUnit(text, count, unit);
      text += ", ";
    }
  }
  AppendUnit(text, seconds % 60, "second");
  return text;
}

// Rounds to the nearest megabyte by comparing twice the remainder with one megabyte, and breaks
// ties toward the even count: 1.5 Mb (1572864 bytes) gives 2, while 2.5 Mb stays 2.
std::string MegabytesText(uint64_t bytes) {
  constexpr uint64_t kMb = 1048576;
  uint64_t whole = bytes / kMb;
  const uint64_t twiceRest = bytes % kMb * 2;
  if (twiceRest > kMb || (twiceRest == kMb && whole % 2 == 1)) {
    ++whole;
  }
  return std::to_string(whole) + " Mb";
}

std::string GigabytesText(uint64_t bytes) {
  constexpr uint64_t kGb = 1073741824;
  uint64_t whole = bytes / kGb;
  // Rounds the remainder to hundredths, with halves going up. A remainder that rounds to 100, as
  // 0.996 Gb does, carries into the whole count.
  uint64_t hundredths = (bytes % kGb * 100 + kGb / 2) / kGb;
  if (hundredths == 100) {
    ++whole;
    hundredths = 0;
  }
  std::string text = std::to_string(whole);
  // The tenths digit is always written and the hundredths digit only when it is nonzero: 50
  // hundredths gives ".5", 5 gives ".05", and 0 gives no point at all.
  if (hundredths != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) {
      text += static_cast<char>('0' + hundredths % 10);
    }
  }
  return text + " Gb";
}

std::string PaddedIpAddress(std::string_view address) {
  if (address.empty()) {
    return "000.000.000.000";
  }
  std::string text;
  size_t start = 0;
  while (true) {
    const size_t dot = address.find('.', start);
    // For the last part dot is npos, so the length is huge and substr clamps it to the end of the
    // text.
    const std::string_view part = address.substr(start, dot - start);
    text.append(part.size() < 3 ? 3 - part.size() : 0, '0');
    text += part;
    if (dot == std::string_view::npos) {
      return text;
    }
    text += '.';
    start = dot + 1;
  }
}

std::string HexText(uint64_t value, int digits) {
  char buffer[17];
  // Seventeen chars hold the sixteen hex digits of the largest 64-bit value plus the terminator.
  // Longer results are never cut to `digits`: HexText(0x1F, 8) gives "0000001F".
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
  const std::string_view hex = buffer;
  if (static_cast<int>(hex.size()) >= digits) {
    return std::string(hex);
  }
  return std::string(digits - hex.size(), '0') + std::string(hex);
}

TReportTime TimeFromDays(double days, int utcOffsetHours) {
  // Whole seconds, rounded, so that 0.999999 of a second never reads as the one before.
  const int64_t totalSeconds = static_cast<int64_t>(std::llround(days * 86400.0));
  // Integer division truncates toward zero. For negative times the second of the day is therefore
  // moved into range below: -0.25 days gives -21600 s, which becomes day -1 at 64800 s, that is
  // 1899-12-29 18:00:00.
  int64_t dayNumber = totalSeconds / 86400;
  int64_t secondOfDay = totalSeconds % 86400;
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --dayNumber;
  }
  TReportTime time;
  const int64_t unixDay = dayNumber - 25569;  // 1899-12-30 to 1970-01-01
  CivilFromDays(unixDay, time.year, time.month, time.day);
  time.weekday = static_cast<int>(((unixDay + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  time.hour = static_cast<int>(secondOfDay / 3600);
  time.minute = static_cast<int>(secondOfDay / 60 % 60);
  time.second = static_cast<int>(secondOfDay % 60);
  // The offset is only stored for printing. The date is not shifted by it, so callers pass days
  // that are already local.
  time.utcOffsetHours = utcOffsetHours;
  return time;
}

std::string DaysDateTimeText(double days) {
  // Prints with zone 0 and shows no zone at all, so the text reads as the stored calendar values.
  const TReportTime time = TimeFromDays(days, 0);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  return buffer;
}

std::string FileNamePart(std::string_view path) {
  // A colon counts as a separator too, so "C:a.exe" gives "a.exe"; a path without any separator
  // comes back whole.
  const size_t separator = path.find_last_of("\\/:");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string FolderText(std::string_view path) {
  if (path.starts_with("\\??\\")) {
    path.remove_prefix(4);
  }
  const size_t separator = path.find_last_of("\\/:");
  if (separator == std::string_view::npos) {
    return {};
  }
  std::string_view folder = path.substr(0, separator + 1);
  // A bare drive is one where the char before the last separator is a colon: "C:\a.dll" keeps
  // "C:\", while "C:\Win\a.dll" gives "C:\Win".
  const bool bareDrive = folder.size() >= 2 && folder[folder.size() - 2] == ':';
  if ((folder.ends_with('\\') || folder.ends_with('/')) && !bareDrive) {
    folder.remove_suffix(1);
  }
  return std::string(folder);
}

}  // namespace tessalo
