/*
 * Keeps the three key registers of the traditional zip cipher: the constructor feeds every
 * password byte through UpdateKeys, and afterwards Encrypt and Decrypt each XOR one byte with the
 * key stream and stir the keys with the plain byte. Both sides stay in step only when bytes pass
 * in the same order, starting with the 12-byte header.
 */
#include "crash/delivery/codecs/zip_encryption.h"

#include <zlib.h>

namespace tessalo {
namespace {

// One step of the CRC-32 register, without zlib's inversion before and after.
uint32_t Crc32Step(uint32_t crc, uint8_t byte) {
  // zlib's table for the reflected CRC-32 polynomial, fetched once on first use.
  static const z_crc_t* table = get_crc_table();
  return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

}  // namespace

TZipEncryption::TZipEncryption(std::string_view password) {
  for (char c : password) {
    UpdateKeys(static_cast<uint8_t>(c));
  }
}

uint8_t TZipEncryption::Encrypt(uint8_t plain) {
  // The key stream byte is taken before the update, and the update uses the plain byte in both
  // directions, so decryption reproduces the keys.
  uint8_t cipher = plain ^ KeyStreamByte();
  UpdateKeys(plain);
  return cipher;
}

uint8_t TZipEncryption::Decrypt(uint8_t cipher) {
  uint8_t plain = cipher ^ KeyStreamByte();
  UpdateKeys(plain);
  return plain;
}

std::array<uint8_t, 12> TZipEncryption::EncryptedHeader(const std::array<uint8_t, 11>& randomBytes,
                                                        uint32_t crc32) {
  std::array<uint8_t, 12> header;
  for (size_t i = 0; i < randomBytes.size(); ++i) {
    header[i] = Encrypt(randomBytes[i]);
  }
  // The header bytes also stir the keys, so the entry data must be encrypted with this same object
  // right after.
  header[11] = Encrypt(static_cast<uint8_t>(crc32 >> 24));
  return header;
}

void TZipEncryption::UpdateKeys(uint8_t plain) {
  key0_ = Crc32Step(key0_, plain);
  // key1 adds key0's low byte and then takes a linear congruential step, modulo 2^32.
  key1_ = (key1_ + (key0_ & 0xFF)) * 134775813u + 1;
  key2_ = Crc32Step(key2_, static_cast<uint8_t>(key1_ >> 24));
}

uint8_t TZipEncryption::KeyStreamByte() const {
  // temp is below 65536, so temp * (temp ^ 1) fits in 32 bits.
  uint32_t temp = (key2_ | 2) & 0xFFFF;
  return static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
}

}  // namespace tessalo
