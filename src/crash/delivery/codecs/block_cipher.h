#pragma once
// The 64-bit block cipher that protects the debug names of the embedded debug data:
// a TEA-style cipher whose round adds its parts instead of XORing them, in
// cipher-block chaining from eight 0xFF bytes, with a stream tail for the last
// partial block. Words are read and written big-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessalo {

struct CipherKey {
  std::array<uint32_t, 4> words{};  // k0..k3
};

// The MD5 digest of the password's bytes, as four big-endian words.
CipherKey CipherKeyFromPassword(std::string_view password);

void EncipherBlock(const CipherKey& key, uint32_t& y, uint32_t& z);
void DecipherBlock(const CipherKey& key, uint32_t& y, uint32_t& z);

// Each call starts its own chain, so buffers can be deciphered in any order and by
// several threads at once. source and target may be the same buffer.
void EncipherBuffer(const CipherKey& key, const void* source, void* target, size_t length);
void DecipherBuffer(const CipherKey& key, const void* source, void* target, size_t length);

// The process-wide key. Set it before any thread that deciphers starts: readers take
// no lock, because a thread suspended by the crash reporter could be holding one.
void SetCipherKey(std::string_view password);
void DecipherBuffer(const void* source, void* target, size_t length);

}  // namespace tessalo
