/*
 * Computes the CRC-16 byte by byte through a 256-entry table built at compile time.
 */
#include "crash/delivery/codecs/crc16.h"

#include <array>

namespace tessalo {
namespace {

constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned index = 0; index < 256; ++index) {
    // Each entry is one byte placed in the top of the register and shifted through eight steps of
    // the polynomial.
    unsigned crc = index << 8;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    table[index] = static_cast<uint16_t>(crc);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

}  // namespace

uint16_t Crc16Text(std::string_view text) {
  uint16_t crc = 0;
  for (char c : text) {
    // The register's top byte XOR the input selects the entry; the cast drops the bits shifted
    // above 16.
    crc = static_cast<uint16_t>(kTable[(crc >> 8) ^ static_cast<uint8_t>(c)] ^ (crc << 8));
  }
  return crc;
}

}  // namespace tessalo
