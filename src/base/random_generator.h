#pragma once
// The process-wide pseudo-random generator: a 32-bit linear congruential
// generator. Its exact sequence is part of the program's output (test files,
// wipe patterns), so it must never change.

#include <cstdint>

namespace tessalo {

// Replaces the state; SeedRandom() in the Win32 layer feeds it the counter.
void SetRandomState(uint32_t state);
uint32_t RandomState();

// 0 .. n-1 for n >= 1.
inline uint32_t NextRandomBelow(uint32_t& state, uint32_t n) {
  state = state * 134775813u + 1u;
  return static_cast<uint32_t>((static_cast<uint64_t>(state) * n) >> 32);
}

uint32_t RandomBelow(uint32_t n);

}  // namespace tessalo
