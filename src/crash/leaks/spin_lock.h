#pragma once
// A one-byte lock for the short list updates of every allocation and free. A thread
// that finds it taken spins briefly, then gives up its time slice, then sleeps, so
// that a holder that lost the processor gets it back.

#include <atomic>
#include <cstdint>

namespace tessalo::leaks {

class TSpinLock {
 public:
  void Lock() {
    uint8_t expected = 0;
    if (!taken_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
      Wait();
    }
  }
  void Unlock() { taken_.store(0, std::memory_order_release); }

 private:
  void Wait();
  std::atomic<uint8_t> taken_{0};
};

class TSpinLockGuard {
 public:
  explicit TSpinLockGuard(TSpinLock& lock) : lock_(lock) { lock_.Lock(); }
  ~TSpinLockGuard() { lock_.Unlock(); }
  TSpinLockGuard(const TSpinLockGuard&) = delete;
  TSpinLockGuard& operator=(const TSpinLockGuard&) = delete;

 private:
  TSpinLock& lock_;
};

}  // namespace tessalo::leaks
