#pragma once
// The module file name as the report shows it, and file times as date-time values.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessalo {

// A name that contains "?" (a native path such as "\??\C:\...") loses everything before
// its drive letter, the character in front of the first ":" after the "?".
std::string WithoutNativePrefix(std::string_view fileName);

// A file time (100-ns steps since 1601-01-01) as days since 1899-12-30.
double FileTimeToDateTime(uint64_t fileTime);

}  // namespace tessalo
