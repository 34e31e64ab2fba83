#pragma once
// The request that asks the development environment which started the program to show
// a source line: one 376-byte record written to its mail slot.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

inline constexpr size_t kSourceLineRequestSize = 376;

// Four zero-terminated texts of 90 bytes (empty, unit, class, procedure; longer ones are
// cut), the line (the digits before "["), the offset (the digits after "[", -1 without
// them), both int32, and the module's build date as an 8-byte date-time (0 unknown).
std::vector<uint8_t> SourceLineRequest(std::string_view unit, std::string_view ownerType,
                                       std::string_view routine, std::string_view lineCell,
                                       double buildDate);

// "\\.\mailslot\Faultlog" + the process id in decimal.
std::string SourceLineMailslot(uint32_t processId);

}  // namespace tessalo
