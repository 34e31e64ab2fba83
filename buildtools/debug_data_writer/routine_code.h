#pragma once
// The code of the linked program as the debug-data writer sees it: every routine's
// address ranges, and within them which source file and line each address belongs to.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo::writer {

// From address on (up to the next segment or the range's end) the code belongs to this
// line of this source file.
struct TCodeSegment {
  uint64_t address = 0;
  std::string file;  // file name without folders
  int32_t line = 0;
};

// One contiguous range of one routine.
struct TRoutineRange {
  std::string ownerType;  // class, empty for free routines
  std::string routine;
  uint64_t low = 0;
  uint64_t high = 0;                   // first address after the range
  std::vector<TCodeSegment> segments;  // the first one starts at low
};

}  // namespace tessalo::writer
