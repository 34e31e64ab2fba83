/*
 * Packs a broken-down local time into the two MS-DOS fields, converting a filesystem time to local
 * time first.
 */
#include "crash/delivery/codecs/dos_date_time.h"

#include <chrono>

namespace tessalo {

DosDateTime ToDosDateTime(const std::tm& local) {
  int year = local.tm_year + 1900;
  if (year < 1980) {
    // Years before 1980 become 1980-01-01 00:00:00.
    return DosDateTime{(0 << 9) | (1 << 5) | 1, 0};
  }
  if (year > 2107) {
    // Years after 2107 become 2107-12-31 23:59:58, the largest value: seconds are stored halved,
    // 29 * 2 = 58.
    return DosDateTime{(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
  }
  DosDateTime result;
  result.date =
      static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  // Odd seconds round down: 59 is stored as 29.
  result.time =
      static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return result;
}

DosDateTime DosDateTimeOf(std::filesystem::file_time_type time) {
  // The file clock is mapped to the system clock and truncated to whole seconds by to_time_t.
  auto systemTime = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(time));
  std::time_t seconds = std::chrono::system_clock::to_time_t(systemTime);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  return ToDosDateTime(local);
}

}  // namespace tessalo
