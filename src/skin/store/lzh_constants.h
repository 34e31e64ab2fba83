#pragma once
// Parameters of the LZHUF method shared by the decoder here and the encoder of the
// build tools. Changing any of them changes the stream format.

#include <array>
#include <cstdint>

namespace tessalo::skin::lzh {

inline constexpr int kWindowSize = 4096;  // N: ring window of already produced bytes
inline constexpr int kLookahead = 60;     // F: longest match
inline constexpr int kThreshold = 2;      // matches must be longer than this
inline constexpr int kMinMatch = kThreshold + 1;
// Symbols: 256 byte values, then match lengths kMinMatch .. kLookahead.
inline constexpr int kSymbolCount = 256 - kThreshold + kLookahead;  // 314
inline constexpr int kTreeSize = 2 * kSymbolCount - 1;              // 627
inline constexpr int kRoot = kTreeSize - 1;                         // 626
inline constexpr unsigned kMaxFrequency = 0x8000;
// The window starts as spaces and the first byte is written here, so a match can
// refer back into the spaces.
inline constexpr int kFirstWritePosition = kWindowSize - kLookahead;  // 4036
inline constexpr uint8_t kWindowFill = 0x20;

// A match position (0..4095) is sent as its upper 6 bits in a fixed prefix code,
// then its lower 6 bits plainly. The prefix code has short codes for near matches.
// The decoder looks codes up by the next 8 input bits: kPositionUpper[b] is the
// upper 6 bits and kPositionCodeLength[b] the code's length in bits.
struct PositionCodeGroup {
  int upperValues;  // how many consecutive upper-bit values share the length
  int codeLength;
};
inline constexpr std::array<PositionCodeGroup, 6> kPositionCodeGroups = {
    {{1, 3}, {3, 4}, {8, 5}, {12, 6}, {24, 7}, {16, 8}}};

struct PositionTables {
  std::array<uint8_t, 256> upper{};
  std::array<uint8_t, 256> codeLength{};
};

constexpr PositionTables MakePositionTables() {
  PositionTables tables;
  int entry = 0;
  int upper = 0;
  for (const PositionCodeGroup& group : kPositionCodeGroups) {
    for (int value = 0; value < group.upperValues; ++value, ++upper) {
      // A code of length L covers 2^(8-L) consecutive 8-bit look-up entries.
      for (int copy = 0; copy < (1 << (8 - group.codeLength)); ++copy, ++entry) {
        tables.upper[entry] = static_cast<uint8_t>(upper);
        tables.codeLength[entry] = static_cast<uint8_t>(group.codeLength);
      }
    }
  }
  return tables;
}

inline constexpr PositionTables kPositionTables = MakePositionTables();

}  // namespace tessalo::skin::lzh
