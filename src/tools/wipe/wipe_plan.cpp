#include "tools/wipe/wipe_plan.h"

#include <algorithm>

#include "app/random_generator.h"
#include "drives/free_space_text.h"

namespace tessalo {

int64_t NextWipeFileBytes(int64_t bufferMB, int64_t freeBytes, int64_t patternLength) {
  int64_t bytes = std::min(bufferMB * kBytesPerMB, freeBytes);
  if (patternLength != kNoPatternYet) {
    bytes = std::min(bytes, patternLength);
  }
  return std::max<int64_t>(bytes, 0);
}

void FillWipePattern(uint8_t* data, size_t size, uint32_t& state) {
  for (size_t i = 0; i < size; ++i) {
    data[i] = static_cast<uint8_t>(NextRandomBelow(state, 255));
  }
}

}  // namespace tessalo
