#include "crash/delivery/codecs/zip_records.h"

namespace tessalo {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint16_t kVersionNeeded = 20;  // 2.0: deflate and traditional encryption
constexpr uint16_t kVersionMadeBy = 20;  // high byte 0: MS-DOS attributes and names
// Host 11 (NTFS): MS-DOS attributes too, but unzip takes names of host 0 for code page
// 437 even when they are marked UTF-8.
constexpr uint16_t kVersionMadeByForUtf8 = (11 << 8) | 20;

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

// The part that the local and the central header share, from "flags" to "extra length".
void PutEntryFields(std::vector<uint8_t>& out, const ZipEntryRecord& entry) {
  Put16(out, entry.flags);
  Put16(out, entry.method);
  Put16(out, entry.modified.time);
  Put16(out, entry.modified.date);
  Put32(out, entry.crc32);
  Put32(out, entry.compressedSize);
  Put32(out, entry.uncompressedSize);
  Put16(out, static_cast<uint16_t>(entry.name.size()));
  Put16(out, 0);  // no extra field
}

}  // namespace

std::vector<uint8_t> LocalHeader(const ZipEntryRecord& entry) {
  std::vector<uint8_t> out;
  Put32(out, kLocalHeaderSignature);
  Put16(out, kVersionNeeded);
  PutEntryFields(out, entry);
  out.insert(out.end(), entry.name.begin(), entry.name.end());
  return out;
}

std::vector<uint8_t> CentralHeader(const ZipEntryRecord& entry) {
  std::vector<uint8_t> out;
  Put32(out, kCentralHeaderSignature);
  Put16(out, (entry.flags & kZipFlagUtf8Name) ? kVersionMadeByForUtf8 : kVersionMadeBy);
  Put16(out, kVersionNeeded);
  PutEntryFields(out, entry);
  Put16(out, 0);  // comment length
  Put16(out, 0);  // disk number
  Put16(out, 0);  // internal attributes
  Put32(out, 0);  // external attributes
  Put32(out, entry.localHeaderOffset);
  out.insert(out.end(), entry.name.begin(), entry.name.end());
  return out;
}

std::vector<uint8_t> EndOfCentralDirectory(uint16_t entryCount, uint32_t directorySize,
                                           uint32_t directoryOffset) {
  std::vector<uint8_t> out;
  Put32(out, kEndSignature);
  Put16(out, 0);  // this disk
  Put16(out, 0);  // disk of the central directory
  Put16(out, entryCount);
  Put16(out, entryCount);
  Put32(out, directorySize);
  Put32(out, directoryOffset);
  Put16(out, 0);  // no archive comment
  return out;
}

}  // namespace tessalo
