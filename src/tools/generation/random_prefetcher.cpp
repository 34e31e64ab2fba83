/*
 * Overlaps generation with writing: Fill takes a chunk the worker thread prepared if it starts at
 * the caller's state and has the asked length, else fills it itself, then queues the next guess.
 * The two threads share the fields under mutex_. The worker writes into prepared_ only while
 * pending_ is set and ready_ is not, and Fill waits out that stretch before touching prepared_.
 */
#include "tools/generation/random_prefetcher.h"

#include "tools/generation/random_fill.h"

namespace tessalo {

// worker_ is the last member, so every other member is set up before the thread starts.
TRandomPrefetcher::TRandomPrefetcher() : worker_([this] { Work(); }) {}

TRandomPrefetcher::~TRandomPrefetcher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void TRandomPrefetcher::Fill(std::vector<uint8_t>& chunk, uint32_t& state) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !pending_ || ready_; });
  bool usable = ready_ && startState_ == state && prepared_.size() == chunk.size();
  if (usable) {
    chunk.swap(prepared_);
    state = endState_;
  }
  ready_ = false;
  pending_ = false;
  if (!usable) {
    lock.unlock();
    FillRandomBytes(chunk.data(), chunk.size(), state);
    lock.lock();
  }
  // Guess that the next chunk has the same length and follows on directly.
  prepared_.resize(chunk.size());
  startState_ = state;
  pending_ = true;
  changed_.notify_all();
}

void TRandomPrefetcher::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || (pending_ && !ready_); });
    if (stop_) {
      return;
    }
    uint32_t state = startState_;
    uint8_t* target = prepared_.data();
    size_t length = prepared_.size();
    lock.unlock();
    FillRandomBytes(target, length, state);
    lock.lock();
    endState_ = state;
    ready_ = true;
    changed_.notify_all();
  }
}

}  // namespace tessalo
