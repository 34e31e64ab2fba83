/*
 * Implements the key derivation, the block rounds and the buffer chaining. EncipherBuffer XORs
 * each plain block into the chain before enciphering it, and the result is both the output and the
 * next chain; DecipherBuffer deciphers each block and XORs it with the previous cipher block. Both
 * hand the last partial block to XorTail, which enciphers the current chain and uses it as a key
 * stream. The process-wide key is a global written by SetCipherKey and read by the keyless
 * DecipherBuffer.
 */
#include "crash/delivery/codecs/block_cipher.h"

#include <algorithm>

#include "crash/delivery/codecs/md5.h"

namespace tessalo {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9;
constexpr uint32_t kDecipherStartSum = 0xC6EF3720;  // 32 * kDelta modulo 2^32
constexpr int kRounds = 32;
constexpr size_t kBlockSize = 8;

using Block = std::array<uint8_t, kBlockSize>;

// Written only by SetCipherKey; the keyless DecipherBuffer uses whatever it holds at the moment of
// the call.
CipherKey processKey;

uint32_t ReadBigEndian(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         bytes[3];
}

void WriteBigEndian(uint32_t value, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(value >> 24);
  bytes[1] = static_cast<uint8_t>(value >> 16);
  bytes[2] = static_cast<uint8_t>(value >> 8);
  bytes[3] = static_cast<uint8_t>(value);
}

// y is stirred with k0 and k1, z with k2 and k3; unsigned wrap-around makes every sum modulo 2^32.
uint32_t RoundPart(uint32_t word, uint32_t keyA, uint32_t sum, uint32_t keyB) {
  return (word << 4) + (word ^ keyA) + ((word >> 5) ^ sum) + keyB;
}

// Reads the 8 bytes as two big-endian words, runs the block function on them and writes them back
// in place.
template <typename BlockFunction>
void TransformBlock(const CipherKey& key, Block& block, BlockFunction function) {
  uint32_t y = ReadBigEndian(block.data());
  uint32_t z = ReadBigEndian(block.data() + 4);
  function(key, y, z);
  WriteBigEndian(y, block.data());
  WriteBigEndian(z, block.data() + 4);
}

// The last r < 8 bytes are XORed with the enciphered chaining block, in both directions.
void XorTail(const CipherKey& key, Block& chain, const uint8_t* in, uint8_t* out, size_t count) {
  if (count == 0) {
    return;
  }
  // Both directions reach this point with the same chain (the last cipher block), so they derive
  // the same key stream: 13 bytes give one full block and a 5-byte tail.
  TransformBlock(key, chain, EncipherBlock);
  for (size_t i = 0; i < count; ++i) {
    out[i] = in[i] ^ chain[i];
  }
}

}  // namespace

CipherKey CipherKeyFromPassword(std::string_view password) {
  Md5Hash digest = Md5Digest(password.data(), password.size());
  CipherKey key;
  for (size_t i = 0; i < 4; ++i) {
    key.words[i] = ReadBigEndian(digest.data() + 4 * i);
  }
  return key;
}

void EncipherBlock(const CipherKey& key, uint32_t& y, uint32_t& z) {
  const auto& k = key.words;
  // sum grows before each round and ends at 32 * kDelta, the value DecipherBlock starts from.
  uint32_t sum = 0;
  for (int round = 0; round < kRounds; ++round) {
    sum += kDelta;
    y += RoundPart(z, k[0], sum, k[1]);
    z += RoundPart(y, k[2], sum, k[3]);
  }
}

void DecipherBlock(const CipherKey& key, uint32_t& y, uint32_t& z) {
  const auto& k = key.words;
  uint32_t sum = kDecipherStartSum;
  for (int round = 0; round < kRounds; ++round) {
    // Undoes the rounds in reverse: z before y, with sum stepping down through the same values.
    z -= RoundPart(y, k[2], sum, k[3]);
    y -= RoundPart(z, k[0], sum, k[1]);
    sum -= kDelta;
  }
}

void EncipherBuffer(const CipherKey& key, const void* source, void* target, size_t length) {
  const auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(target);
  Block chain;
  chain.fill(0xFF);
  size_t offset = 0;
  for (; offset + kBlockSize <= length; offset += kBlockSize) {
    for (size_t i = 0; i < kBlockSize; ++i) {
      // The plain block is XORed into the chain and then enciphered; that cipher block becomes the
      // next chain.
      chain[i] ^= in[offset + i];
    }
    TransformBlock(key, chain, EncipherBlock);
    std::copy(chain.begin(), chain.end(), out + offset);
  }
  XorTail(key, chain, in + offset, out + offset, length - offset);
}

void DecipherBuffer(const CipherKey& key, const void* source, void* target, size_t length) {
  const auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(target);
  Block chain;
  chain.fill(0xFF);
  size_t offset = 0;
  for (; offset + kBlockSize <= length; offset += kBlockSize) {
    Block cipherBlock;
    // The cipher block is copied before out is written, so with source equal to target the next
    // chain is still the cipher text.
    std::copy(in + offset, in + offset + kBlockSize, cipherBlock.begin());
    Block plain = cipherBlock;
    TransformBlock(key, plain, DecipherBlock);
    for (size_t i = 0; i < kBlockSize; ++i) {
      out[offset + i] = plain[i] ^ chain[i];
    }
    chain = cipherBlock;
  }
  XorTail(key, chain, in + offset, out + offset, length - offset);
}

void SetCipherKey(std::string_view password) {
  processKey = CipherKeyFromPassword(password);
}

void DecipherBuffer(const void* source, void* target, size_t length) {
  DecipherBuffer(processKey, source, target, length);
}

}  // namespace tessalo
