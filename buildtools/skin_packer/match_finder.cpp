/*
 * Finds back-references for the packer with hash chains over 3-byte prefixes. head_ maps a hash to
 * the newest inserted position, and previous_ links each position to the older one with the same
 * hash. Find walks that chain from near to far. Insert must see positions once each, in rising
 * order, before a later Find can match against them.
 */
#include "skin_packer/match_finder.h"

namespace tessalo::skin::packer {

using lzh::kMinMatch;
using lzh::kWindowSize;

TMatchFinder::TMatchFinder(std::span<const uint8_t> text)
    : text_(text), head_(std::make_unique<uint64_t[]>(size_t{1} << kHashBits)) {}

uint32_t TMatchFinder::Hash(size_t position) const {
  uint32_t prefix = text_[position] | text_[position + 1] << 8 | text_[position + 2] << 16;
  // Multiplicative hashing: the top kHashBits bits of the 32-bit product index head_.
  return (prefix * 2654435761u) >> (32 - kHashBits);
}

void TMatchFinder::Insert(size_t position) {
  if (position + kMinMatch > text_.size()) {
    return;  // too close to the end to start a match
  }
  uint32_t hash = Hash(position);
  previous_[position % kWindowSize] = head_[hash];
  head_[hash] = position + 1;
}

TMatch TMatchFinder::Find(size_t position, int maxLength) const {
  TMatch best;
  if (maxLength < kMinMatch || position + kMinMatch > text_.size()) {
    return best;
  }
  const uint8_t* current = text_.data() + position;
  uint64_t link = head_[Hash(position)];
  for (int chain = 0; chain < kMaxChain && link != 0; ++chain) {
    size_t candidate = link - 1;
    size_t distance = position - candidate;
    if (distance > static_cast<size_t>(kWindowSize)) {
      break;  // chains run from near to far
    }
    const uint8_t* earlier = text_.data() + candidate;
    // Only a candidate that beats the best so far is worth a full comparison.
    if (earlier[best.length] == current[best.length]) {
      int length = 0;
      while (length < maxLength && earlier[length] == current[length]) {
        ++length;
      }
      if (length > best.length) {
        best = {length, distance};
        if (length == maxLength) {
          break;
        }
      }
    }
    // Steps to the next older position with the same hash through the candidate's slot in
    // previous_.
    link = previous_[candidate % kWindowSize];
  }
  // Matches shorter than kMinMatch cannot be coded, so they are reported as no match, with length
  // 0.
  if (best.length < kMinMatch) {
    best = {};
  }
  return best;
}

}  // namespace tessalo::skin::packer
