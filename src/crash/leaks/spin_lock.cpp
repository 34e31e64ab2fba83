/*
 * Waits for a one-byte lock that Lock failed to take at once.
 */
#include "crash/leaks/spin_lock.h"

#include <chrono>
#include <thread>

namespace tessalo::leaks {
namespace {

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

void TSpinLock::Wait() {
  for (int round = 0;; ++round) {
    for (int spin = 0; spin < 64; ++spin) {
      Pause();
      // Reading before the exchange keeps a waiting thread from writing the byte while the holder
      // still has it; compare_exchange_weak may fail spuriously and simply spins again.
      if (taken_.load(std::memory_order_relaxed) == 0) {
        uint8_t expected = 0;
        if (taken_.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
          return;
        }
      }
    }
    if (round < 16) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

}  // namespace tessalo::leaks
