#pragma once
// The fixed records of a zip file (PKWARE APPNOTE): local file header, central
// directory header and end of central directory, little-endian, without zip64.

#include <cstdint>
#include <string>
#include <vector>

#include "crash/delivery/codecs/dos_date_time.h"

namespace tessalo {

constexpr uint16_t kZipFlagEncrypted = 0x0001;
constexpr uint16_t kZipFlagMaximumCompression = 0x0002;  // what deflate level 9 announces
constexpr uint16_t kZipFlagUtf8Name = 0x0800;            // the name is UTF-8, not code page 437
constexpr uint16_t kZipMethodDeflated = 8;

struct ZipEntryRecord {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = kZipMethodDeflated;
  DosDateTime modified;
  uint32_t crc32 = 0;
  uint32_t compressedSize = 0;  // with the 12-byte header of an encrypted entry
  uint32_t uncompressedSize = 0;
  uint32_t localHeaderOffset = 0;
};

std::vector<uint8_t> LocalHeader(const ZipEntryRecord& entry);
std::vector<uint8_t> CentralHeader(const ZipEntryRecord& entry);
std::vector<uint8_t> EndOfCentralDirectory(uint16_t entryCount, uint32_t directorySize,
                                           uint32_t directoryOffset);

}  // namespace tessalo
