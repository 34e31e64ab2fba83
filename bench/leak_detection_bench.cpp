// Leak detection's costs: a new/delete pair of 64 bytes (this program is built twice,
// with detection on and off), the same pair from eight threads, the capture of a call
// stack through the platform's unwinder for comparison, and the end-of-program report
// of 1,000 leaks. Prints figures.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "crash/leaks/win32/leak_detection.h"

namespace {

using Clock = std::chrono::steady_clock;

double NanosecondsPer(Clock::duration elapsed, uint64_t count) {
  return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(count);
}

// The volatile pointer keeps each new and delete from being dropped as unused, so every pair
// reaches the allocator.
__attribute__((noinline)) void NewDeletePairs(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    char* volatile block = new char[64];
    delete[] block;
  }
}

// Each worker counts pairs in batches of 1000 until end. The rate divides by the requested length
// rather than the real time, which can run one batch past it.
double PairsPerSecond(int threads, Clock::duration length) {
  std::vector<std::thread> workers;
  // Counts sit 16 slots, or 128 bytes, apart, so the workers' final writes do not share a cache
  // line.
  std::vector<uint64_t> done(threads * 16, 0);
  const Clock::time_point end = Clock::now() + length;
  for (int t = 0; t < threads; ++t) {
    // t is copied per worker. done and end are captured by reference and stay alive through the
    // joins below.
    workers.emplace_back([&, t] {
      uint64_t pairs = 0;
      while (Clock::now() < end) {
        NewDeletePairs(1000);
        pairs += 1000;
      }
      done[t * 16] = pairs;
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  uint64_t total = 0;
  for (int t = 0; t < threads; ++t) {
    total += done[t * 16];
  }
  return static_cast<double>(total) / std::chrono::duration<double>(length).count();
}

// The block is never freed, so each call leaves one leak at the same place. The memset makes the
// block used.
__attribute__((noinline)) void LeakOne(size_t size) {
  char* block = new char[size];
  std::memset(block, 0, size);
}

}  // namespace

int main() {
  const bool on = tessalo::leaks::DetectionOn();
  std::printf("leak detection %s\n", on ? "on" : "off");

  constexpr uint64_t kPairs = 2000000;
  // A warm-up of 200,000 pairs runs before the timed 2,000,000.
  NewDeletePairs(kPairs / 10);
  const Clock::time_point start = Clock::now();
  NewDeletePairs(kPairs);
  std::printf("new/delete of 64 bytes, one thread: %.1f ns a pair\n",
              NanosecondsPer(Clock::now() - start, kPairs));

  const double one = PairsPerSecond(1, std::chrono::seconds(1));
  const double eight = PairsPerSecond(8, std::chrono::seconds(2));
  std::printf("pairs a second: 1 thread %.0f, 8 threads %.0f (%u processors)\n", one, eight,
              std::thread::hardware_concurrency());

  // Room for exactly the 35 frames each capture asks for.
  void* frames[35];
  constexpr int kCaptures = 20000;
  const Clock::time_point captureStart = Clock::now();
  for (int i = 0; i < kCaptures; ++i) {
    RtlCaptureStackBackTrace(0, 35, frames, nullptr);
  }
  std::printf("RtlCaptureStackBackTrace of up to 35 frames: %.1f ns\n",
              NanosecondsPer(Clock::now() - captureStart, kCaptures));

  // Only with detection on: the leaks, of 16 to 1015 bytes, are made and the report is timed.
  if (on) {
    for (size_t i = 0; i < 1000; ++i) {
      LeakOne(16 + i);  // one place, sizes all different: 1,000 leaks
    }
    const Clock::time_point reportStart = Clock::now();
    tessalo::leaks::FinishLeakDetection();
    std::printf("end-of-program report of 1000 leaks: %.0f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - reportStart).count());
  }
  return 0;
}
