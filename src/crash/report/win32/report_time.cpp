/*
 * Turns a local time into a report time, adding the zone's whole-hour offset from UTC for
 * whichever period, daylight or standard, is in force.
 */
#include "crash/report/win32/system_facts.h"

namespace tessalo {

int LocalUtcOffsetHours() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD mode = GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (mode == TIME_ZONE_ID_DAYLIGHT) {
    bias += zone.DaylightBias;
  } else if (mode == TIME_ZONE_ID_STANDARD) {
    bias += zone.StandardBias;
  }
  // Bias is the minutes added to local time to get UTC, so its sign is flipped: a bias of -120
  // gives +2, and integer division drops part hours, so -330 gives 5.
  return -bias / 60;
}

TReportTime ReportTimeOf(const SYSTEMTIME& localTime) {
  TReportTime time;
  time.year = localTime.wYear;
  time.month = localTime.wMonth;
  time.day = localTime.wDay;
  time.weekday = localTime.wDayOfWeek;
  time.hour = localTime.wHour;
  time.minute = localTime.wMinute;
  time.second = localTime.wSecond;
  time.utcOffsetHours = LocalUtcOffsetHours();
  return time;
}

TReportTime ReportTimeNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return ReportTimeOf(now);
}

}  // namespace tessalo
