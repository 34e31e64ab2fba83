#pragma once
// Reads an instruction's bytes in order and never past its limit.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tessalo::disasm {

class TByteReader {
 public:
  TByteReader(std::span<const uint8_t> bytes, size_t limit)
      : bytes_(bytes.first(std::min(bytes.size(), limit))) {}

  // 0 once the bytes have run out; RanOut() then tells.
  uint8_t Next() {
    if (position_ >= bytes_.size()) {
      ranOut_ = true;
      return 0;
    }
    return bytes_[position_++];
  }

  // count bytes, least significant first.
  uint64_t NextValue(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
      value |= static_cast<uint64_t>(Next()) << (8 * i);
    }
    return value;
  }

  bool RanOut() const { return ranOut_; }
  size_t Position() const { return position_; }
  std::span<const uint8_t> Taken() const { return bytes_.first(position_); }
  std::span<const uint8_t> Available() const { return bytes_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool ranOut_ = false;
};

}  // namespace tessalo::disasm
