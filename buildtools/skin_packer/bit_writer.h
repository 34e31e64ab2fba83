#pragma once
// Collects bits most significant first, as the LZHUF decoder takes them.

#include <cstdint>
#include <vector>

namespace tessalo::skin::packer {

class TBitWriter {
 public:
  void PutBit(unsigned bit) { PutBits(bit, 1); }
  // The low count bits of value, highest first; count is at most 24.
  void PutBits(uint32_t value, int count);
  // Pads the last byte with zero bits and hands over the bytes.
  std::vector<uint8_t> Finish();

 private:
  std::vector<uint8_t> bytes_;
  uint32_t pending_ = 0;
  int pendingCount_ = 0;
};

}  // namespace tessalo::skin::packer
