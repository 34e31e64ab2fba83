#pragma once
// TLZH: the LZHUF decompressor of skin stores. A compressed store is a 32-bit
// little-endian unpacked length followed by the LZHUF bit stream.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tessalo::skin {

class TLZH {
 public:
  // Fills buffer with up to count bytes and returns how many; fewer means the input
  // has ended.
  using TReadBytes = std::function<size_t(uint8_t* buffer, size_t count)>;
  using TWriteBytes = std::function<void(const uint8_t* bytes, size_t count)>;

  // Throws ElzhException when the tables cannot be allocated.
  TLZH();
  ~TLZH();

  // Reads the unpacked length, then decodes.
  void Unpack(const TReadBytes& read, const TWriteBytes& write);

  // Decodes a bit stream that follows its length. Missing input reads as zero bits, so
  // a truncated stream still yields unpackedLength bytes. A match that crosses the
  // length is written whole: up to kLookahead - 1 bytes more may be written.
  void Decode(const TReadBytes& read, const TWriteBytes& write, uint32_t unpackedLength);

 private:
  struct TState;

  void Refill();
  unsigned TakeBit();
  unsigned TakeByte();
  uint8_t NextInputByte();
  int DecodeSymbol();
  int DecodePosition();
  void Output(uint8_t byte);
  void FlushOutput();

  std::unique_ptr<TState> state_;
  const TReadBytes* read_ = nullptr;
  const TWriteBytes* write_ = nullptr;
  uint16_t bitBuffer_ = 0;
  int bitCount_ = 0;
};

// Unpacks a whole compressed store held in memory.
std::vector<uint8_t> LzhUnpack(std::span<const uint8_t> compressedStore);

}  // namespace tessalo::skin
