/*
 * Parses a finished archive from its end. The 22-byte end record gives the entry count and the
 * central directory's place, and each 46-byte central header gives an entry's fields and its local
 * header offset. Each local header is checked against its central header before the stored bytes
 * are cut out. Get reads the fields little-endian at fixed offsets. Every mismatch becomes a
 * non-fatal test failure, so one call reports all of them.
 */
#include "zip_test_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace tessalo {
namespace {

uint32_t Get(const std::string& bytes, size_t offset, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<uint8_t>(bytes.at(offset + i));
  }
  return value;
}

constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kLocalHeaderSize = 30;

}  // namespace

std::vector<ZipTestEntry> ReadZipEntries(const std::string& archive) {
  std::vector<ZipTestEntry> entries;
  if (archive.size() < kEndRecordSize) {
    ADD_FAILURE() << "archive of " << archive.size() << " bytes";
    return entries;
  }
  size_t end = archive.size() - kEndRecordSize;  // no archive comment expected
  EXPECT_EQ(Get(archive, end, 4), 0x06054b50u) << "end record signature";
  uint32_t count = Get(archive, end + 10, 2);
  EXPECT_EQ(Get(archive, end + 8, 2), count) << "entries on this disk";
  uint32_t directorySize = Get(archive, end + 12, 4);
  uint32_t directoryOffset = Get(archive, end + 16, 4);
  // With no comment, the directory must end exactly where the end record starts.
  EXPECT_EQ(directoryOffset + directorySize, end) << "directory ends at the end record";
  EXPECT_EQ(Get(archive, end + 20, 2), 0u) << "comment length";

  size_t at = directoryOffset;
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(Get(archive, at, 4), 0x02014b50u) << "central header " << i;
    ZipTestEntry entry;
    entry.versionNeeded = static_cast<uint16_t>(Get(archive, at + 6, 2));
    entry.flags = static_cast<uint16_t>(Get(archive, at + 8, 2));
    entry.method = static_cast<uint16_t>(Get(archive, at + 10, 2));
    entry.time = static_cast<uint16_t>(Get(archive, at + 12, 2));
    entry.date = static_cast<uint16_t>(Get(archive, at + 14, 2));
    entry.crc32 = Get(archive, at + 16, 4);
    entry.compressedSize = Get(archive, at + 20, 4);
    entry.uncompressedSize = Get(archive, at + 24, 4);
    uint32_t nameLength = Get(archive, at + 28, 2);
    uint32_t extraLength = Get(archive, at + 30, 2);
    uint32_t commentLength = Get(archive, at + 32, 2);
    uint32_t localOffset = Get(archive, at + 42, 4);
    entry.name = archive.substr(at + kCentralHeaderSize, nameLength);

    // The local header must repeat what the directory says.
    EXPECT_EQ(Get(archive, localOffset, 4), 0x04034b50u) << entry.name;
    EXPECT_EQ(Get(archive, localOffset + 4, 2), entry.versionNeeded) << entry.name;
    // The 24 bytes from the flags through the extra field length must match, so CRC and sizes must
    // already stand in the local header.
    EXPECT_EQ(archive.substr(localOffset + 6, 24), archive.substr(at + 8, 24)) << entry.name;
    uint32_t localNameLength = Get(archive, localOffset + 26, 2);
    uint32_t localExtraLength = Get(archive, localOffset + 28, 2);
    EXPECT_EQ(archive.substr(localOffset + kLocalHeaderSize, localNameLength), entry.name);
    // The local name and extra lengths, not the central ones, decide where the data starts.
    size_t dataOffset = localOffset + kLocalHeaderSize + localNameLength + localExtraLength;
    entry.storedData = archive.substr(dataOffset, entry.compressedSize);
    EXPECT_EQ(entry.storedData.size(), entry.compressedSize) << entry.name;

    entries.push_back(entry);
    // Each header is 46 bytes plus its three variable-length fields.
    at += kCentralHeaderSize + nameLength + extraLength + commentLength;
  }
  EXPECT_EQ(at, end) << "directory size";
  return entries;
}

std::string InflateRaw(const std::string& deflated) {
  z_stream stream{};
  // A window of -15 makes zlib read raw deflate data without a zlib header or trailer.
  EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
  std::string out;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  int result = Z_OK;
  char chunk[16384];
  // inflate returns Z_OK while it makes progress; the loop ends on Z_STREAM_END or an error, and
  // each round's output is appended first.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END) << "raw deflate stream";
  EXPECT_EQ(stream.avail_in, 0u) << "bytes after the deflate stream";
  inflateEnd(&stream);
  return out;
}

uint32_t TestCrc32(const std::string& data) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

}  // namespace tessalo
