/*
 * Holds the process-wide generator state in one variable; RandomBelow advances it through
 * NextRandomBelow.
 */
#include "base/random_generator.h"

namespace tessalo {

namespace {
uint32_t randomState = 0;
}

void SetRandomState(uint32_t state) {
  randomState = state;
}
uint32_t RandomState() {
  return randomState;
}
uint32_t RandomBelow(uint32_t n) {
  return NextRandomBelow(randomState, n);
}

}  // namespace tessalo
