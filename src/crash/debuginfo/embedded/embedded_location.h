#pragma once
// What the embedded debug data tells about one code address; the address-lookup layer
// copies it into its location record.

#include <cstdint>
#include <string>

namespace tessalo {

enum class TEmbeddedDetail : uint8_t { None = 0, Module = 1, Routine = 2, Unit = 3, Line = 4 };

struct TEmbeddedLocation {
  TEmbeddedDetail detail = TEmbeddedDetail::None;
  uint64_t address = 0;
  std::string unitFile;
  std::string ownerType;
  std::string routineName;
  int32_t line = 0;
  int32_t linesIntoRoutine = 0;  // never negative
};

}  // namespace tessalo
