/*
 * Tests the block cipher. CipherKeyFromPassword makes a 128-bit key from the MD5 digest of the
 * password, read as four big-endian words. EncipherBlock and DecipherBlock transform a pair of
 * 32-bit words. The buffer functions chain 8-byte blocks and handle a shorter tail, and also work
 * in place. The key-less DecipherBuffer uses the process-wide key set by SetCipherKey, and each
 * call starts its chain afresh.
 */
#include "crash/delivery/codecs/block_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessalo {
namespace {

using Bytes = std::vector<uint8_t>;

// Vectors worked out from the algorithm by a separate implementation, not by this one.
const CipherKey kSecretKey{{0x5EBE2294, 0xECD0E0F0, 0x8EAB7690, 0xD2A6EE69}};

// The plain text and its expected cipher bytes under kSecretKey. Both have the same length, so the
// cipher adds no padding.
struct BufferVector {
  std::string plain;
  Bytes cipher;
};

// Lengths 13 = 8 + 5, 7 = tail only, and 25 = 3 × 8 + 1.
const BufferVector kSecretVectors[] = {
    // one whole block and a 5-byte tail
    {"Unit.Routine!",
     {0x50, 0x83, 0x71, 0xE9, 0xB8, 0xE2, 0x91, 0x14, 0xE8, 0x3D, 0x5D, 0x7D, 0x56}},
    // a tail alone
    {"Tessalo", {0xA5, 0x4D, 0x29, 0x1C, 0xA1, 0xA4, 0x8B}},
    // three chained blocks and a 1-byte tail
    {"MainForm.btnGenerateClick",
     {0xCA, 0x75, 0x0E, 0x07, 0xEE, 0xB6, 0x92, 0x66, 0x35, 0xC3, 0x90, 0xC5, 0x20,
      0x7D, 0x69, 0xA3, 0xFA, 0xD6, 0xFC, 0x99, 0xDF, 0x08, 0x03, 0x56, 0x59}},
};

Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

TEST(CipherKeyFromPassword, ReadsTheMd5DigestBigEndian) {
  EXPECT_EQ(CipherKeyFromPassword("secret").words, kSecretKey.words);
  CipherKey empty = CipherKeyFromPassword("");
  // The empty password gives the MD5 digest of the empty string, the same value as in the MD5
  // tests, read four bytes at a time as big-endian words.
  EXPECT_EQ(empty.words, (std::array<uint32_t, 4>{0xD41D8CD9, 0x8F00B204, 0xE9800998, 0xECF8427E}));
}

TEST(CipherBlock, MatchesWorkedVectorsBothWays) {
  // A separate key for the single-block vectors.
  const CipherKey key{{0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210}};
  struct Case {
    uint32_t plainY, plainZ, cipherY, cipherZ;
  } cases[] = {
      {0x00000000, 0x00000000, 0xD55C2191, 0x54CCC0FF},
      {0x4C6F7265, 0x6D497073, 0x20AE5E19, 0xC07FA3E0},
  };
  for (const Case& c : cases) {
    uint32_t y = c.plainY, z = c.plainZ;
    EncipherBlock(key, y, z);
    EXPECT_EQ(y, c.cipherY);
    EXPECT_EQ(z, c.cipherZ);
    DecipherBlock(key, y, z);
    EXPECT_EQ(y, c.plainY);
    EXPECT_EQ(z, c.plainZ);
  }
}

TEST(CipherBuffer, DeciphersWorkedVectors) {
  for (const BufferVector& v : kSecretVectors) {
    Bytes plain(v.cipher.size());
    DecipherBuffer(kSecretKey, v.cipher.data(), plain.data(), v.cipher.size());
    EXPECT_EQ(plain, BytesOf(v.plain)) << v.plain;
  }
}

TEST(CipherBuffer, EnciphersWorkedVectors) {
  for (const BufferVector& v : kSecretVectors) {
    Bytes cipher(v.plain.size());
    EncipherBuffer(kSecretKey, v.plain.data(), cipher.data(), v.plain.size());
    EXPECT_EQ(cipher, v.cipher) << v.plain;
  }
}

// Input and output are the same buffer, so deciphering must not overwrite a block before it has
// been read.
TEST(CipherBuffer, DeciphersInPlace) {
  for (const BufferVector& v : kSecretVectors) {
    Bytes buffer = v.cipher;
    DecipherBuffer(kSecretKey, buffer.data(), buffer.data(), buffer.size());
    EXPECT_EQ(buffer, BytesOf(v.plain)) << v.plain;
  }
}

TEST(CipherBuffer, RoundTripsEveryLengthAroundTheBlockSize) {
  CipherKey key = CipherKeyFromPassword("round trip");
  // Lengths 0 to 33 cover the empty buffer, every tail length, the whole-block lengths 8, 16, 24
  // and 32, and one byte past.
  for (size_t length = 0; length <= 33; ++length) {
    Bytes plain(length);
    for (size_t i = 0; i < length; ++i) {
      plain[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    Bytes cipher(length), back(length);
    EncipherBuffer(key, plain.data(), cipher.data(), length);
    DecipherBuffer(key, cipher.data(), back.data(), length);
    EXPECT_EQ(back, plain) << "length " << length;
  }
}

// Chaining: equal plain blocks must not give equal cipher blocks.
TEST(CipherBuffer, ChainsEqualBlocksApart) {
  // Two identical 8-byte blocks of 'x'. The check compares the first and second 8 cipher bytes.
  Bytes plain(16, 'x');
  Bytes cipher(16);
  EncipherBuffer(kSecretKey, plain.data(), cipher.data(), plain.size());
  EXPECT_FALSE(std::equal(cipher.begin(), cipher.begin() + 8, cipher.begin() + 8));
}

TEST(ProcessCipherKey, DeciphersWithTheKeySetLast) {
  const BufferVector& v = kSecretVectors[0];
  Bytes plain(v.cipher.size());
  // SetCipherKey takes password text. Deciphering under the wrong password must not give back the
  // plain text.
  SetCipherKey("not the secret");
  DecipherBuffer(v.cipher.data(), plain.data(), plain.size());
  EXPECT_NE(plain, BytesOf(v.plain));
  SetCipherKey("secret");
  DecipherBuffer(v.cipher.data(), plain.data(), plain.size());
  EXPECT_EQ(plain, BytesOf(v.plain));
  // A second call starts its chain afresh.
  DecipherBuffer(v.cipher.data(), plain.data(), plain.size());
  EXPECT_EQ(plain, BytesOf(v.plain));
}

}  // namespace
}  // namespace tessalo
