#pragma once
// What the fast fill paths share: the generator's constants and the jump that
// moves a state many draws ahead at once. Lane j of a path with L lanes
// produces bytes j, j + L, j + 2L, … of a block run, so each lane steps L
// draws at a time.

#include <cstddef>
#include <cstdint>

namespace tessalo::random_lanes {

constexpr uint32_t kMultiplier = 134775813u;
constexpr uint32_t kIncrement = 1u;

struct Jump {
  uint32_t multiplier;
  uint32_t increment;
};

// The step that advances a state by `steps` draws at once.
constexpr Jump JumpOf(int steps) {
  Jump jump{1u, 0u};
  for (int i = 0; i < steps; ++i) {
    jump = {jump.multiplier * kMultiplier, jump.increment * kMultiplier + kIncrement};
  }
  return jump;
}

// The same jump for states kept one below the generator's (t = s - 1):
// t' = s' - 1 = m(t + 1) + c - 1.
constexpr Jump JumpBelowOf(int steps) {
  Jump jump = JumpOf(steps);
  return {jump.multiplier, jump.multiplier + jump.increment - 1u};
}

// Kernels: fill `blocks` blocks of L bytes from `lanes` (L states, lane j
// holding the state of the draw that gives byte j), leaving in each lane the
// state of its next draw. L is 64 for AVX2 and 128 for AVX-512.
constexpr int kAvx2Lanes = 64;
constexpr int kAvx512Lanes = 128;
void FillBlocksAvx2(uint8_t* out, size_t blocks, uint32_t* lanes);
void FillBlocksAvx512(uint8_t* out, size_t blocks, uint32_t* lanes);

}  // namespace tessalo::random_lanes
