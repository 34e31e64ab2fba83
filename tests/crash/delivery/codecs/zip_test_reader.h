#pragma once
// A small zip reader for the tests, written from the format's documentation and
// independent of the writer: it walks the end record, the central directory and the
// local headers, and reports every inconsistency between them as a test failure.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo {

struct ZipTestEntry {
  std::string name;
  uint16_t versionNeeded = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t crc32 = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  std::string storedData;  // the bytes after the local header
};

std::vector<ZipTestEntry> ReadZipEntries(const std::string& archive);

std::string InflateRaw(const std::string& deflated);

uint32_t TestCrc32(const std::string& data);

}  // namespace tessalo
