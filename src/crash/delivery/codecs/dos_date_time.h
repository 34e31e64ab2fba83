#pragma once
// Zip archives keep a file's local date and time in the two 16-bit MS-DOS fields.

#include <cstdint>
#include <ctime>
#include <filesystem>

namespace tessalo {

struct DosDateTime {
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
  uint16_t time = 0;  // hour << 11 | minute << 5 | second / 2
};

// Times outside 1980..2107, which the fields cannot hold, become the nearest end.
DosDateTime ToDosDateTime(const std::tm& local);

// The file time in the local time zone, as the platform's archivers store it.
DosDateTime DosDateTimeOf(std::filesystem::file_time_type time);

}  // namespace tessalo
