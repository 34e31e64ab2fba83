#pragma once
// Writes a zip archive: each file deflated at level 9, optionally protected with the
// zip format's traditional password encryption. Destroying the writer closes it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "crash/delivery/codecs/zip_records.h"

namespace tessalo {

class TZipWriter {
 public:
  // Deletes an existing file of that name and starts a new archive there.
  // An empty password writes unencrypted entries.
  TZipWriter(const std::filesystem::path& archiveName, std::string_view password);
  ~TZipWriter();

  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  bool IsOpen() const { return !closed_ && archive_.is_open() && !failed_; }

  // Stores the whole file under nameInArchive (UTF-8; a name that is not plain ASCII is
  // marked as UTF-8 for readers) with the file's date and time. A file
  // that cannot be opened or read completely, or that needs zip64 (4 GB), is skipped
  // and the answer is false.
  bool AddFile(const std::filesystem::path& fileName, std::string_view nameInArchive);

  // Writes the central directory. True when the whole archive reached the file;
  // later calls repeat the answer.
  bool Close();

 private:
  struct PackedEntry {
    ZipEntryRecord record;
    std::vector<uint8_t> data;
  };

  bool Pack(const std::filesystem::path& fileName, std::string_view nameInArchive,
            PackedEntry& entry);
  void Encrypt(PackedEntry& entry);
  void Write(const std::vector<uint8_t>& bytes);
  void WriteCentralDirectory();

  std::ofstream archive_;
  std::string password_;
  std::vector<ZipEntryRecord> entries_;
  uint64_t written_ = 0;
  bool failed_ = false;
  bool closed_ = false;
  std::mt19937 random_;
};

}  // namespace tessalo
