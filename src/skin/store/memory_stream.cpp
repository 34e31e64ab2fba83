/*
 * Backs TMemoryStream with a vector and a position that is never allowed past the size, so the
 * size minus the position in Read never wraps.
 */
#include "skin/store/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace tessalo::skin {

void TMemoryStream::SetPosition(size_t position) {
  position_ = std::min(position, bytes_.size());
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  size_t available = std::min(count, bytes_.size() - position_);
  if (available > 0) {
    std::memcpy(buffer, bytes_.data() + position_, available);
    position_ += available;
  }
  return available;
}

void TMemoryStream::Write(const void* bytes, size_t count) {
  if (count == 0) {
    return;
  }
  // Grows only when the tail is too short: size 10, position 8, count 5 resizes to 13.
  if (bytes_.size() - position_ < count) {
    bytes_.resize(position_ + count);
  }
  std::memcpy(bytes_.data() + position_, bytes, count);
  position_ += count;
}

void TMemoryStream::Clear() {
  bytes_.clear();
  position_ = 0;
}

}  // namespace tessalo::skin
