/*
 * Packs bit fields most significant first into bytes. Fewer than eight leftover bits are held
 * between calls, and Finish pads them out.
 */
#include "skin_packer/bit_writer.h"

namespace tessalo::skin::packer {

void TBitWriter::PutBits(uint32_t value, int count) {
  pending_ = (pending_ << count) | (value & ((1u << count) - 1));
  pendingCount_ += count;
  while (pendingCount_ >= 8) {
    pendingCount_ -= 8;
    bytes_.push_back(static_cast<uint8_t>(pending_ >> pendingCount_));
  }
  // Keeps only the bits not yet written, so pending_ never holds more than seven bits between
  // calls.
  pending_ &= (1u << pendingCount_) - 1;
}

std::vector<uint8_t> TBitWriter::Finish() {
  if (pendingCount_ > 0) {
    bytes_.push_back(static_cast<uint8_t>(pending_ << (8 - pendingCount_)));
    pending_ = 0;
    pendingCount_ = 0;
  }
  return std::move(bytes_);
}

}  // namespace tessalo::skin::packer
