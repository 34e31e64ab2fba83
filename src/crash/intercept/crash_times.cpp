/*
 * Keeps a sliding window of exception times and reports a crash loop when a full window spans no
 * more than the given minutes.
 */
#include "crash/intercept/crash_times.h"

namespace tessalo {

void TCrashTimes::Add(int64_t secondsNow, int count) {
  times_.push_back(secondsNow);
  while (static_cast<int>(times_.size()) > count && !times_.empty()) {
    times_.pop_front();
  }
}

bool TCrashTimes::LoopReached(int count, int minutes) const {
  if (count <= 0 || static_cast<int>(times_.size()) != count) {
    return false;
  }
  return times_.back() - times_.front() <= static_cast<int64_t>(minutes) * 60;
}

}  // namespace tessalo
