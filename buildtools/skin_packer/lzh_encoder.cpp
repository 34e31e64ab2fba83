#include "skin_packer/lzh_encoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "skin/store/byte_order.h"
#include "skin/store/lzh_constants.h"
#include "skin/store/lzh_tree.h"
#include "skin_packer/bit_writer.h"
#include "skin_packer/match_finder.h"

namespace tessalo::skin::packer {

using namespace lzh;

namespace {

struct TPositionCode {
  uint32_t bits = 0;
  int length = 0;
};

// The code of each upper 6-bit value is the top codeLength bits of any decoder table
// entry that maps to it.
constexpr std::array<TPositionCode, 64> MakePositionCodes() {
  std::array<TPositionCode, 64> codes{};
  for (int entry = 255; entry >= 0; --entry) {
    int length = kPositionTables.codeLength[entry];
    codes[kPositionTables.upper[entry]] = {static_cast<uint32_t>(entry >> (8 - length)), length};
  }
  return codes;
}

constexpr std::array<TPositionCode, 64> kPositionCodes = MakePositionCodes();

class TSymbolWriter {
 public:
  void Literal(uint8_t byte) { PutSymbol(byte); }

  void Match(int length, size_t distance) {
    PutSymbol(256 - kMinMatch + length);
    uint32_t position = static_cast<uint32_t>(distance - 1);
    const TPositionCode& code = kPositionCodes[position >> 6];
    bits_.PutBits(code.bits, code.length);
    bits_.PutBits(position & 63, 6);
  }

  std::vector<uint8_t> Finish() { return bits_.Finish(); }

 private:
  // The code is the path from the root to the symbol's leaf; it is found from the leaf
  // up, so it is collected first and sent reversed.
  void PutSymbol(int symbol) {
    std::array<uint8_t, kTreeSize> path;
    int depth = 0;
    for (int node = tree_.LeafNode(symbol); node != kRoot; node = tree_.Parent(node)) {
      path[depth++] = static_cast<uint8_t>(node & 1);
    }
    while (depth > 0) {
      bits_.PutBit(path[--depth]);
    }
    tree_.Update(symbol);
  }

  TLzhTree tree_;
  TBitWriter bits_;
};

}  // namespace

std::vector<uint8_t> LzhPack(std::span<const uint8_t> data) {
  if (data.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("LZH: input of 4 GB or more cannot be packed");
  }
  // What the decoder's window holds: its initial spaces, then the data. Matches may
  // reach back into the spaces but never before them, where the window is unwritten.
  std::vector<uint8_t> text(kFirstWritePosition, kWindowFill);
  text.insert(text.end(), data.begin(), data.end());
  TMatchFinder finder(text);
  // A match is at most kLookahead long, so any copy of the spaces can start among the
  // last kLookahead of them.
  for (size_t position = kFirstWritePosition - kLookahead; position < kFirstWritePosition;
       ++position) {
    finder.Insert(position);
  }
  auto maxLengthAt = [&](size_t position) {
    return static_cast<int>(std::min<size_t>(kLookahead, text.size() - position));
  };

  TSymbolWriter writer;
  size_t position = kFirstWritePosition;
  TMatch match = finder.Find(position, maxLengthAt(position));
  while (position < text.size()) {
    finder.Insert(position);
    if (match.length == 0) {
      writer.Literal(text[position]);
      ++position;
      match = finder.Find(position, maxLengthAt(position));
      continue;
    }
    // One step of lazy matching: a longer match one byte later is worth a literal.
    if (match.length < kLookahead && position + 1 < text.size()) {
      TMatch next = finder.Find(position + 1, maxLengthAt(position + 1));
      if (next.length > match.length) {
        writer.Literal(text[position]);
        ++position;
        match = next;
        continue;
      }
    }
    writer.Match(match.length, match.distance);
    for (int k = 1; k < match.length; ++k) {
      finder.Insert(position + static_cast<size_t>(k));
    }
    position += static_cast<size_t>(match.length);
    match = finder.Find(position, maxLengthAt(position));
  }

  std::vector<uint8_t> packed;
  AppendUInt32Le(packed, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> bits = writer.Finish();
  packed.insert(packed.end(), bits.begin(), bits.end());
  return packed;
}

}  // namespace tessalo::skin::packer
