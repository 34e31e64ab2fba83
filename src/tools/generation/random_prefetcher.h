#pragma once
// Prepares the next chunk of random bytes on a second core while the current
// one is being written, so that a fast disk, not the generator, sets the pace.
// The bytes are exactly those FillRandomBytes gives: a prepared chunk is used
// only when it starts at the generator's current state and has the length asked.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tessalo {

class TRandomPrefetcher {
 public:
  TRandomPrefetcher();
  ~TRandomPrefetcher();
  TRandomPrefetcher(const TRandomPrefetcher&) = delete;
  TRandomPrefetcher& operator=(const TRandomPrefetcher&) = delete;

  // Fills `chunk` (already sized) with the next draws from `state` and advances
  // it, then starts preparing a chunk of the same length after it.
  void Fill(std::vector<uint8_t>& chunk, uint32_t& state);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool pending_ = false;  // a job is queued or running
  bool ready_ = false;    // the prepared chunk is complete
  uint32_t startState_ = 0;
  uint32_t endState_ = 0;
  std::vector<uint8_t> prepared_;
  std::thread worker_;
};

}  // namespace tessalo
