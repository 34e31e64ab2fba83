/*
 * Splits a total write into request sizes no larger than the clamped buffer, so every request fits
 * in 32 bits.
 */
#include "drives/write_requests.h"

#include <algorithm>
#include <stdexcept>

namespace tessalo {

int64_t BoundedBufferBytes(int64_t wantedBytes) {
  return std::clamp<int64_t>(wantedBytes, 0, kMaxRequestBytes);
}

std::vector<uint32_t> WriteRequests(int64_t totalBytes, int64_t bufferBytes) {
  std::vector<uint32_t> requests;
  if (totalBytes <= 0) {
    return requests;
  }
  int64_t step = BoundedBufferBytes(bufferBytes);
  if (step <= 0) {
    throw std::invalid_argument("a write needs a buffer");
  }
  // For 2.5 GiB with a 4 GiB buffer, the step clamps to 1 GiB and the requests are 1 GiB, 1 GiB
  // and 512 MiB.
  for (int64_t left = totalBytes; left > 0; left -= step) {
    requests.push_back(static_cast<uint32_t>(std::min(left, step)));
  }
  return requests;
}

}  // namespace tessalo
