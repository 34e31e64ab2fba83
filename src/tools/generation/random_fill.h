#pragma once
// Fills a buffer with the generator's bytes RandomBelow(255), fast, without
// changing a single byte of the sequence.

#include <cstddef>
#include <cstdint>

namespace tessalo {

// Byte i is the result of the (i+1)-th draw of RandomBelow(255) from `state`;
// `state` ends as after the last draw.
void FillRandomBytes(uint8_t* out, size_t count, uint32_t& state);

}  // namespace tessalo
