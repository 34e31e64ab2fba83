#include "skin/store/lzh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "skin/store/byte_order.h"
#include "skin/store/lzh_constants.h"
#include "skin/store/lzh_exception.h"
#include "skin/store/lzh_tree.h"

namespace tessalo::skin {

using namespace lzh;

namespace {

constexpr size_t kIoChunk = 4096;

}  // namespace

// Tables and buffers live on the heap, as a decoder of a 4 KB window always did; input
// and output pass through chunks so the callbacks are not called per byte.
struct TLZH::TState {
  TLzhTree tree;
  std::array<uint8_t, kWindowSize> window{};
  std::array<uint8_t, kIoChunk> input{};
  size_t inputSize = 0;
  size_t inputPosition = 0;
  bool inputEnded = false;
  std::array<uint8_t, kIoChunk> output{};
  size_t outputSize = 0;
};

TLZH::TLZH() {
  try {
    state_ = std::make_unique<TState>();
  } catch (const std::bad_alloc&) {
    throw ElzhException(kLzhNoMemoryText);
  }
}

TLZH::~TLZH() = default;

void TLZH::Unpack(const TReadBytes& read, const TWriteBytes& write) {
  // Like every input byte, a length byte missing at the end counts as 0.
  uint8_t lengthBytes[4] = {};
  read(lengthBytes, sizeof lengthBytes);
  Decode(read, write, ReadUInt32Le(lengthBytes, 0));
}

void TLZH::Decode(const TReadBytes& read, const TWriteBytes& write, uint32_t unpackedLength) {
  TState& s = *state_;
  read_ = &read;
  write_ = &write;
  s.inputSize = s.inputPosition = 0;
  s.inputEnded = false;
  s.outputSize = 0;
  bitBuffer_ = 0;
  bitCount_ = 0;
  s.tree.Start();
  // Only the first kFirstWritePosition bytes need to be spaces; the rest is written
  // before an encoder may refer to it, and spaces are as good as anything there.
  s.window.fill(kWindowFill);

  int r = kFirstWritePosition;
  uint64_t count = 0;
  while (count < unpackedLength) {
    int c = DecodeSymbol();
    if (c < 256) {
      Output(static_cast<uint8_t>(c));
      s.window[r] = static_cast<uint8_t>(c);
      r = (r + 1) & (kWindowSize - 1);
      ++count;
      continue;
    }
    int i = (r - DecodePosition() - 1) & (kWindowSize - 1);
    int length = c - 256 + kMinMatch;
    // Byte by byte: a match may overlap the bytes it produces.
    for (int k = 0; k < length; ++k) {
      uint8_t byte = s.window[(i + k) & (kWindowSize - 1)];
      Output(byte);
      s.window[r] = byte;
      r = (r + 1) & (kWindowSize - 1);
      ++count;
    }
  }
  FlushOutput();
  read_ = nullptr;
  write_ = nullptr;
}

uint8_t TLZH::NextInputByte() {
  TState& s = *state_;
  if (s.inputPosition == s.inputSize) {
    if (s.inputEnded) {
      return 0;
    }
    s.inputSize = (*read_)(s.input.data(), s.input.size());
    s.inputPosition = 0;
    if (s.inputSize < s.input.size()) {
      s.inputEnded = true;
    }
    if (s.inputSize == 0) {
      return 0;
    }
  }
  return s.input[s.inputPosition++];
}

void TLZH::Refill() {
  while (bitCount_ <= 8) {
    bitBuffer_ = static_cast<uint16_t>(bitBuffer_ | NextInputByte() << (8 - bitCount_));
    bitCount_ += 8;
  }
}

unsigned TLZH::TakeBit() {
  Refill();
  unsigned bit = bitBuffer_ >> 15;
  bitBuffer_ = static_cast<uint16_t>(bitBuffer_ << 1);
  --bitCount_;
  return bit;
}

unsigned TLZH::TakeByte() {
  Refill();
  unsigned byte = bitBuffer_ >> 8;
  bitBuffer_ = static_cast<uint16_t>(bitBuffer_ << 8);
  bitCount_ -= 8;
  return byte;
}

int TLZH::DecodeSymbol() {
  TLzhTree& tree = state_->tree;
  int c = tree.Son(kRoot);
  while (c < kTreeSize) {
    c = tree.Son(c + static_cast<int>(TakeBit()));
  }
  int symbol = c - kTreeSize;
  tree.Update(symbol);
  return symbol;
}

int TLZH::DecodePosition() {
  unsigned b = TakeByte();
  unsigned upper = kPositionTables.upper[b];
  // The first byte held the code and the top of the lower 6 bits; read the rest.
  for (int extra = kPositionTables.codeLength[b] - 2; extra > 0; --extra) {
    b = (b << 1) + TakeBit();
  }
  return static_cast<int>(upper << 6 | (b & 63));
}

void TLZH::Output(uint8_t byte) {
  TState& s = *state_;
  s.output[s.outputSize++] = byte;
  if (s.outputSize == s.output.size()) {
    FlushOutput();
  }
}

void TLZH::FlushOutput() {
  TState& s = *state_;
  if (s.outputSize > 0) {
    (*write_)(s.output.data(), s.outputSize);
    s.outputSize = 0;
  }
}

std::vector<uint8_t> LzhUnpack(std::span<const uint8_t> compressedStore) {
  std::vector<uint8_t> unpacked;
  size_t position = 0;
  TLZH decoder;
  decoder.Unpack(
      [&](uint8_t* buffer, size_t count) {
        size_t n = std::min(count, compressedStore.size() - position);
        if (n > 0) {
          std::memcpy(buffer, compressedStore.data() + position, n);
        }
        position += n;
        return n;
      },
      [&](const uint8_t* bytes, size_t count) {
        unpacked.insert(unpacked.end(), bytes, bytes + count);
      });
  return unpacked;
}

}  // namespace tessalo::skin
