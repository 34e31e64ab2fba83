/*
 * Writes a zip archive in one pass: each AddFile reads a whole file, deflates it, encrypts it when
 * a password is set, and writes its local header and data at once, keeping the record for the
 * central directory. Close writes the central directory and the end record and closes the stream;
 * the destructor calls Close, and later calls only report the first result. written_ tracks the
 * archive offset and failed_ any write error, and the 32-bit size and offset limits and the 16-bit
 * entry count are checked before writing.
 */
#include "crash/delivery/codecs/zip_writer.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>

#include "crash/delivery/codecs/dos_date_time.h"
#include "crash/delivery/codecs/zip_compression.h"
#include "crash/delivery/codecs/zip_encryption.h"

namespace tessalo {
namespace {

// The checks use >=, so 0xFFFFFFFF itself is never stored as a size or offset.
constexpr uint64_t kMaxZip32 = std::numeric_limits<uint32_t>::max();
constexpr size_t kMaxEntries = std::numeric_limits<uint16_t>::max();

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // tellg gives -1 on failure; files of 0xFFFFFFFF bytes or more are rejected too.
  if (size < 0 || static_cast<uint64_t>(size) >= kMaxZip32) {
    return std::nullopt;
  }
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> data(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(data.data()), size);
  // A file that shrank after its size was taken gives a short read and is rejected.
  if (in.gcount() != size) {
    return std::nullopt;
  }
  return data;
}

bool IsAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

DosDateTime ModifiedTimeOf(const std::filesystem::path& fileName) {
  std::error_code error;
  auto time = std::filesystem::last_write_time(fileName, error);
  // A file whose write time cannot be read is stamped with the current time.
  return DosDateTimeOf(error ? std::filesystem::file_time_type::clock::now() : time);
}

}  // namespace

TZipWriter::TZipWriter(const std::filesystem::path& archiveName, std::string_view password)
    : password_(password), random_(std::random_device{}()) {
  std::error_code error;
  // Any old archive is removed first, errors ignored; if opening fails, AddFile refuses every file
  // and Close returns false.
  std::filesystem::remove(archiveName, error);
  archive_.open(archiveName, std::ios::binary | std::ios::trunc);
}

TZipWriter::~TZipWriter() {
  Close();
}

bool TZipWriter::AddFile(const std::filesystem::path& fileName, std::string_view nameInArchive) {
  // The end record holds the entry count in 16 bits, so at most 65535 entries.
  if (!IsOpen() || entries_.size() >= kMaxEntries) {
    return false;
  }
  try {
    PackedEntry entry;
    if (!Pack(fileName, nameInArchive, entry)) {
      return false;
    }
    // Earlier checks keep written_ below kMaxZip32, so this cast is exact.
    entry.record.localHeaderOffset = static_cast<uint32_t>(written_);
    std::vector<uint8_t> header = LocalHeader(entry.record);
    // The whole entry must end below the limit, since the central directory stores its start as a
    // 32-bit offset.
    if (written_ + header.size() + entry.data.size() >= kMaxZip32) {
      return false;
    }
    Write(header);
    Write(entry.data);
    // A failed write may leave part of an entry in the file; its record is dropped and Close then
    // writes no central directory.
    if (failed_) {
      return false;
    }
    entries_.push_back(std::move(entry.record));
    return true;
  } catch (const std::exception&) {
    return false;  // too large to hold in memory: skipped like an unreadable file
  }
}

bool TZipWriter::Pack(const std::filesystem::path& fileName, std::string_view nameInArchive,
                      PackedEntry& entry) {
  std::optional<std::vector<uint8_t>> content = ReadWholeFile(fileName);
  // The header stores the name length in 16 bits.
  if (!content || nameInArchive.size() > std::numeric_limits<uint16_t>::max()) {
    return false;
  }
  std::optional<std::vector<uint8_t>> deflated = RawDeflate(*content);
  if (!deflated) {
    return false;
  }
  ZipEntryRecord& record = entry.record;
  record.name = std::string(nameInArchive);
  // Always set, because RawDeflate always uses level 9.
  record.flags = kZipFlagMaximumCompression;
  if (!IsAscii(nameInArchive)) {
    record.flags |= kZipFlagUtf8Name;
  }
  record.modified = ModifiedTimeOf(fileName);
  record.crc32 = Crc32Of(*content);
  // ReadWholeFile already kept the size below kMaxZip32, so the cast is exact.
  record.uncompressedSize = static_cast<uint32_t>(content->size());
  entry.data = std::move(*deflated);
  if (!password_.empty()) {
    Encrypt(entry);
  }
  // Deflate can grow incompressible data and encryption adds 12 bytes, so the size is checked
  // again here.
  if (entry.data.size() >= kMaxZip32) {
    return false;
  }
  record.compressedSize = static_cast<uint32_t>(entry.data.size());
  return true;
}

// The CRC must be known first: the last byte of the encrypted header carries its top byte.
void TZipWriter::Encrypt(PackedEntry& entry) {
  // Each entry gets its own cipher object starting from the password, since the key state depends
  // on every byte enciphered before.
  TZipEncryption encryption(password_);
  std::array<uint8_t, 11> randomBytes;
  for (uint8_t& byte : randomBytes) {
    byte = static_cast<uint8_t>(random_());
  }
  std::array<uint8_t, 12> header = encryption.EncryptedHeader(randomBytes, entry.record.crc32);
  for (uint8_t& byte : entry.data) {
    byte = encryption.Encrypt(byte);
  }
  // The header was enciphered before the data, matching the key stream order a reader follows, and
  // is placed in front of it.
  entry.data.insert(entry.data.begin(), header.begin(), header.end());
  entry.record.flags |= kZipFlagEncrypted;
}

void TZipWriter::Write(const std::vector<uint8_t>& bytes) {
  archive_.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
  if (!archive_) {
    failed_ = true;
    return;
  }
  written_ += bytes.size();
}

bool TZipWriter::Close() {
  if (closed_) {
    // A repeat Close, such as the destructor's, writes nothing and returns the first result.
    return !failed_;
  }
  closed_ = true;
  // closed_ is set before this check, so a stream that never opened is reported once and never
  // retried.
  if (!archive_.is_open()) {
    failed_ = true;
    return false;
  }
  try {
    if (!failed_) {
      WriteCentralDirectory();
    }
  } catch (const std::exception&) {
    failed_ = true;
  }
  archive_.close();
  if (archive_.fail()) {
    failed_ = true;
  }
  return !failed_;
}

void TZipWriter::WriteCentralDirectory() {
  uint64_t directoryOffset = written_;
  for (const ZipEntryRecord& record : entries_) {
    Write(CentralHeader(record));
  }
  uint64_t directorySize = written_ - directoryOffset;
  // The central headers are already written, but the end record could not hold the offsets, so the
  // archive is marked failed.
  if (written_ >= kMaxZip32) {
    failed_ = true;
    return;
  }
  // AddFile caps entries_ at 65535 and the check above bounds the size and offset, so these casts
  // are exact.
  Write(EndOfCentralDirectory(static_cast<uint16_t>(entries_.size()),
                              static_cast<uint32_t>(directorySize),
                              static_cast<uint32_t>(directoryOffset)));
}

}  // namespace tessalo
