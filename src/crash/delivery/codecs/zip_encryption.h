#pragma once
// The zip format's traditional password encryption (PKWARE's original scheme):
// three 32-bit keys stirred by the password and then by every plain byte.

#include <array>
#include <cstdint>
#include <string_view>

namespace tessalo {

class TZipEncryption {
 public:
  explicit TZipEncryption(std::string_view password);

  uint8_t Encrypt(uint8_t plain);
  uint8_t Decrypt(uint8_t cipher);

  // The 12 bytes that open an encrypted entry: 11 random bytes and the high byte of the
  // entry's CRC-32, by which readers check the password.
  std::array<uint8_t, 12> EncryptedHeader(const std::array<uint8_t, 11>& randomBytes,
                                          uint32_t crc32);

 private:
  void UpdateKeys(uint8_t plain);
  uint8_t KeyStreamByte() const;

  uint32_t key0_ = 0x12345678;
  uint32_t key1_ = 0x23456789;
  uint32_t key2_ = 0x34567890;
};

}  // namespace tessalo
