#pragma once
// Fills a buffer with the generator's bytes RandomBelow(255), fast, without
// changing a single byte of the sequence.

#include <cstddef>
#include <cstdint>

namespace tessalo {

// The ways of filling: plain code the compiler may vectorise, and hand-written
// kernels for processors with AVX2 or AVX-512 (F, BW and VBMI).
enum class TFillPath { Portable, Avx2, Avx512 };

// Whether this processor and system can run the path.
bool CanUseFillPath(TFillPath path);
// The fastest path that can run here; FillRandomBytes uses it.
TFillPath FastestFillPath();
const char* FillPathName(TFillPath path);

// Byte i is the result of the (i+1)-th draw of RandomBelow(255) from `state`;
// `state` ends as after the last draw.
void FillRandomBytes(uint8_t* out, size_t count, uint32_t& state);
// The same through the given path, which must be able to run here.
void FillRandomBytesOn(TFillPath path, uint8_t* out, size_t count, uint32_t& state);

}  // namespace tessalo
