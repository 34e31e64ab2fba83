#pragma once
// How much the wipe writes: the size of each scratch file, the end of a pass
// and the pattern the files are filled with.

#include <cstddef>
#include <cstdint>

namespace tessalo {

// No pattern buffer exists yet.
constexpr int64_t kNoPatternYet = -1;

// The size of the next scratch file: the buffer setting in bytes, cut to the
// free space and to the pattern's length once there is one. Never negative.
int64_t NextWipeFileBytes(int64_t bufferMB, int64_t freeBytes, int64_t patternLength);

// A pass ends with the file written while fewer than 1024 bytes were free.
inline bool PassComplete(int64_t freeBytesBeforeFile) {
  return freeBytesBeforeFile < 1024;
}

// Bytes 0..254 in order from the shared generator's sequence (state advanced).
void FillWipePattern(uint8_t* data, size_t size, uint32_t& state);
// The same bytes and the same final state, drawn by several threads at once:
// each starts at its place in the sequence.
void FillWipePatternInParallel(uint8_t* data, size_t size, uint32_t& state, unsigned threads);

}  // namespace tessalo
