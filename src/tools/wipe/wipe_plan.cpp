#include "tools/wipe/wipe_plan.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "base/random_generator.h"
#include "drives/free_space_text.h"

namespace tessalo {

int64_t NextWipeFileBytes(int64_t bufferMB, int64_t freeBytes, int64_t patternLength) {
  int64_t bytes = std::min(bufferMB * kBytesPerMB, freeBytes);
  if (patternLength != kNoPatternYet) {
    bytes = std::min(bytes, patternLength);
  }
  return std::max<int64_t>(bytes, 0);
}

namespace {

// The generator's step s -> s * a + c, and the same step taken kLanes times,
// so that kLanes interleaved runs of the one sequence are drawn side by side
// (the compiler vectorises them; one run alone waits on each multiplication).
constexpr int kLanes = 16;

struct Step {
  uint32_t multiplier;
  uint32_t increment;
};

Step GeneratorStep() {
  uint32_t zero = 0;
  NextRandomBelow(zero, 1);
  uint32_t one = 1;
  NextRandomBelow(one, 1);
  return {one - zero, zero};
}

// first, then second.
Step Then(Step first, Step second) {
  return {first.multiplier * second.multiplier,
          first.increment * second.multiplier + second.increment};
}

Step Repeated(Step step, uint64_t times) {
  Step total{1, 0};
  for (; times > 0; times >>= 1, step = Then(step, step)) {
    if (times & 1) {
      total = Then(total, step);
    }
  }
  return total;
}

// The state the generator reaches from `state` after `steps` draws.
uint32_t Advanced(uint32_t state, uint64_t steps) {
  Step jump = Repeated(GeneratorStep(), steps);
  return state * jump.multiplier + jump.increment;
}

// What NextRandomBelow(state, 255) returns once the state has moved on to `state`.
uint8_t PatternByte(uint32_t state) {
  return static_cast<uint8_t>((static_cast<uint64_t>(state) * 255) >> 32);
}

}  // namespace

void FillWipePattern(uint8_t* data, size_t size, uint32_t& state) {
  size_t blocks = size / kLanes;
  size_t i = 0;
  if (blocks > 0) {
    static const Step jump = Repeated(GeneratorStep(), kLanes);
    uint32_t lanes[kLanes];
    for (uint32_t& lane : lanes) {
      NextRandomBelow(state, 1);
      lane = state;
    }
    for (size_t block = 0; block + 1 < blocks; ++block, i += kLanes) {
      for (int j = 0; j < kLanes; ++j) {
        data[i + j] = PatternByte(lanes[j]);
        lanes[j] = lanes[j] * jump.multiplier + jump.increment;
      }
    }
    for (int j = 0; j < kLanes; ++j) {
      data[i + j] = PatternByte(lanes[j]);
    }
    i += kLanes;
    state = lanes[kLanes - 1];
  }
  for (; i < size; ++i) {
    data[i] = static_cast<uint8_t>(NextRandomBelow(state, 255));
  }
}

void FillWipePatternInParallel(uint8_t* data, size_t size, uint32_t& state, unsigned threads) {
  // Segments of whole cache lines; small patterns are not worth a thread.
  constexpr size_t kMinimumSegment = size_t{1} << 20;
  size_t segment = (size / std::max(threads, 1u) + 63) / 64 * 64;
  if (threads <= 1 || segment < kMinimumSegment) {
    FillWipePattern(data, size, state);
    return;
  }
  std::vector<std::thread> workers;
  for (size_t start = segment; start < size; start += segment) {
    uint32_t from = Advanced(state, start);
    size_t length = std::min(segment, size - start);
    workers.emplace_back([=]() mutable { FillWipePattern(data + start, length, from); });
  }
  uint32_t first = state;
  FillWipePattern(data, std::min(segment, size), first);
  for (std::thread& worker : workers) {
    worker.join();
  }
  state = Advanced(state, size);
}

}  // namespace tessalo
