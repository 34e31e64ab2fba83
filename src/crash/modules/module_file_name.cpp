/*
 * Strips native path prefixes from module names and converts file times into day counts.
 */
#include "crash/modules/module_file_name.h"

namespace tessalo {

std::string WithoutNativePrefix(std::string_view fileName) {
  const size_t question = fileName.find('?');
  if (question == std::string_view::npos) {
    return std::string(fileName);
  }
  const size_t colon = fileName.find(':', question);
  if (colon == std::string_view::npos || colon == 0) {
    return std::string(fileName);
  }
  return std::string(fileName.substr(colon - 1));
}

double FileTimeToDateTime(uint64_t fileTime) {
  // 86400 seconds times 10^7 steps per second. A file time of exactly 109205 days' worth of steps
  // gives 0.0.
  constexpr double kTicksPerDay = 864000000000.0;
  constexpr double kDaysFrom1601To1899 = 109205.0;
  return static_cast<double>(fileTime) / kTicksPerDay - kDaysFrom1601To1899;
}

}  // namespace tessalo
