#include "tools/generation/random_fill.h"

#include "app/random_generator.h"

namespace tessalo {

namespace {

constexpr uint32_t kMultiplier = 134775813u;
constexpr uint32_t kIncrement = 1u;
// Independent lanes break the one-multiply-per-byte dependency chain: lane j
// runs the same sequence, kLanes steps ahead each time.
constexpr int kLanes = 8;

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

inline uint8_t ByteOf(uint32_t state) {
  return static_cast<uint8_t>((static_cast<uint64_t>(state) * 255u) >> 32);
}

}  // namespace

void FillRandomBytes(uint8_t* out, size_t count, uint32_t& state) {
  size_t i = 0;
  size_t blocks = count / kLanes;
  if (blocks >= 2) {
    constexpr Jump jump = JumpOf(kLanes);
    uint32_t lanes[kLanes];
    uint32_t s = state;
    for (int j = 0; j < kLanes; ++j) {
      s = s * kMultiplier + kIncrement;
      lanes[j] = s;
    }
    for (size_t block = 1; block < blocks; ++block, i += kLanes) {
      for (int j = 0; j < kLanes; ++j) {
        out[i + static_cast<size_t>(j)] = ByteOf(lanes[j]);
        lanes[j] = lanes[j] * jump.multiplier + jump.increment;
      }
    }
    for (int j = 0; j < kLanes; ++j) {
      out[i + static_cast<size_t>(j)] = ByteOf(lanes[j]);
    }
    i += kLanes;
    state = lanes[kLanes - 1];
  }
  for (; i < count; ++i) {
    out[i] = static_cast<uint8_t>(NextRandomBelow(state, 255));
  }
}

}  // namespace tessalo
