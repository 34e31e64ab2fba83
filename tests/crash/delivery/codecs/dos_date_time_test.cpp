#include "crash/delivery/codecs/dos_date_time.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

// Fills only the six calendar fields. The rest stay zero, and nothing is normalized.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

// Example: 13:45:59 packs seconds as 59 / 2 = 29, rounded down. 1980-01-01 gives (1 << 5) | 1 =
// 0x0021.
TEST(ToDosDateTime, PacksFieldsAndClampsToTheRange) {
  struct Case {
    std::tm local;
    uint16_t date, time;
  } cases[] = {
      {LocalTime(1980, 1, 1, 0, 0, 0), 0x0021, 0x0000},
      {LocalTime(2024, 2, 29, 13, 45, 59), (44 << 9) | (2 << 5) | 29, (13 << 11) | (45 << 5) | 29},
      {LocalTime(2107, 12, 31, 23, 59, 58), 0xFF9F, 0xBF7D},
      {LocalTime(1979, 12, 31, 23, 59, 59), 0x0021, 0x0000},  // before the epoch
      {LocalTime(2108, 1, 1, 0, 0, 0), 0xFF9F, 0xBF7D},       // past the last year
  };
  for (const Case& c : cases) {
    DosDateTime packed = ToDosDateTime(c.local);
    EXPECT_EQ(packed.date, c.date) << "year " << c.local.tm_year + 1900;
    EXPECT_EQ(packed.time, c.time) << "year " << c.local.tm_year + 1900;
  }
}

}  // namespace
}  // namespace tessalo
