#pragma once
// The free-space figures that the tools' labels and the speed log show.

#include <cstdint>
#include <string>

namespace tessalo {

constexpr long double kBytesPerGB = 1073741824.0L;
constexpr int64_t kBytesPerMB = 1048576;

// "12.34GB free": gigabytes with two decimals, cut rather than rounded.
std::string FreeSpaceCaption(int64_t freeBytes, char decimalSeparator);

}  // namespace tessalo
