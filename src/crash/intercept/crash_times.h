#pragma once
// The times of the most recent exceptions, for the crash-loop check.

#include <cstdint>
#include <deque>

namespace tessalo {

class TCrashTimes {
 public:
  // Keeps at most `count` times, the oldest dropped first.
  void Add(int64_t secondsNow, int count);
  // Exactly `count` times are held and the last lies at most `minutes` after the first.
  bool LoopReached(int count, int minutes) const;
  int Count() const { return static_cast<int>(times_.size()); }

 private:
  std::deque<int64_t> times_;
};

}  // namespace tessalo
