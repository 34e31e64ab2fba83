#pragma once
// Finds the longest earlier copy of the bytes at a position, within the LZHUF window.
// Hash chains over 3-byte prefixes keep the work per position bounded, so packing
// stays linear in the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "skin/store/lzh_constants.h"

namespace tessalo::skin::packer {

struct TMatch {
  int length = 0;
  size_t distance = 0;  // 1 .. kWindowSize bytes back
};

class TMatchFinder {
 public:
  // text: everything the decoder's window will have held, in order. It must outlive
  // the finder.
  explicit TMatchFinder(std::span<const uint8_t> text);

  // Makes position a candidate for later positions. Positions must come in rising order.
  void Insert(size_t position);
  // The longest match of at most maxLength bytes among inserted positions; a match may
  // run on into the bytes it produces.
  TMatch Find(size_t position, int maxLength) const;

 private:
  // The window holds 4096 positions; more buckets would only cost clearing time.
  static constexpr int kHashBits = 13;
  // Candidates examined per position: long enough chains for good matches, short
  // enough that long runs of similar data stay fast.
  static constexpr int kMaxChain = 256;

  uint32_t Hash(size_t position) const;

  // Links hold position + 1, so that 0, what the tables start with, means none.
  std::span<const uint8_t> text_;
  std::unique_ptr<uint64_t[]> head_;
  // The previous position with the same hash, by position modulo the window size;
  // older links are out of reach anyway. Read only where written.
  std::array<uint64_t, lzh::kWindowSize> previous_;
};

}  // namespace tessalo::skin::packer
