/*
 * Checks TZipWriter's archives through the independent reader. Entries are deflated with their
 * file's local modification time and CRC, and a password encrypts each entry behind a random
 * 12-byte header. Unreadable sources are skipped while the rest still go in, and an existing
 * archive is replaced. An archive without entries is a bare end record, and a writer that could
 * not create its file refuses everything. The fixture writes sources with a fixed time and closes
 * the writer by letting it go out of scope.
 */
#include "crash/delivery/codecs/zip_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/delivery/codecs/zip_encryption.h"
#include "scratch_folder.h"
#include "zip_test_reader.h"

namespace tessalo {
namespace {

struct SourceFile {
  std::string name;
  std::string content;
};

std::vector<SourceFile> ReportLikeFiles() {
  std::string log;
  for (int i = 0; i < 200; ++i) {
    log += "Exception in thread " + std::to_string(i) + ": access violation\r\n";
  }
  return {{"Tessalo.flog", log}, {"screen.png", NoiseBytes(100000, 7)}, {"empty.txt", ""}};
}

// 2021-06-15 10:20:30 local time, as the DOS fields hold it.
constexpr uint16_t kStampDate = (41 << 9) | (6 << 5) | 15;
// 2021 is stored as 41 years after 1980, and 30 seconds as 15 because the DOS time counts seconds
// in two-second steps.
constexpr uint16_t kStampTime = (10 << 11) | (20 << 5) | 15;

class ZipWriterTest : public ::testing::Test {
 protected:
  std::filesystem::path WriteSources(const std::vector<SourceFile>& files) {
    std::filesystem::path folder = scratch_.Path() / "in";
    std::filesystem::create_directories(folder);
    for (const SourceFile& file : files) {
      std::filesystem::path path = folder / file.name;
      // operator<< in binary mode writes the content unchanged, including the \r\n line ends of
      // the log.
      std::ofstream(path, std::ios::binary) << file.content;
      SetLocalModifiedTime(path, 2021, 6, 15, 10, 20, 30);
    }
    return folder;
  }

  std::vector<ZipTestEntry> ZipAndRead(const std::vector<SourceFile>& files,
                                       const std::string& password) {
    std::filesystem::path folder = WriteSources(files);
    {
      TZipWriter writer(archive_, password);
      EXPECT_TRUE(writer.IsOpen());
      for (const SourceFile& file : files) {
        EXPECT_TRUE(writer.AddFile(folder / file.name, file.name)) << file.name;
      }
    }  // the destructor closes the archive
    return ReadZipEntries(ReadFileBytes(archive_));
  }

  ScratchFolder scratch_;
  std::filesystem::path archive_ = scratch_.Path() / "BugReport.zip";
};

TEST_F(ZipWriterTest, StoresDeflatedFilesWithTheirDateAndCrc) {
  std::vector<SourceFile> files = ReportLikeFiles();
  std::vector<ZipTestEntry> entries = ZipAndRead(files, "");
  ASSERT_EQ(entries.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const ZipTestEntry& entry = entries[i];
    SCOPED_TRACE(files[i].name);
    EXPECT_EQ(entry.name, files[i].name);
    EXPECT_EQ(entry.method, 8);
    EXPECT_EQ(entry.flags, 0x0002);  // level 9 announced, not encrypted
    EXPECT_EQ(entry.versionNeeded, 20);
    EXPECT_EQ(entry.date, kStampDate);
    EXPECT_EQ(entry.time, kStampTime);
    EXPECT_EQ(entry.uncompressedSize, files[i].content.size());
    EXPECT_EQ(entry.crc32, TestCrc32(files[i].content));
    EXPECT_EQ(InflateRaw(entry.storedData), files[i].content);
  }
  // The repetitive log must shrink below a tenth of its size.
  EXPECT_LT(entries[0].compressedSize, files[0].content.size() / 10);  // level 9 on a log
}

TEST_F(ZipWriterTest, EncryptsWithThePasswordAfterTheCrcIsKnown) {
  std::vector<SourceFile> files = ReportLikeFiles();
  // A fourth entry with the same content as the first lets the ciphertexts of equal plain data be
  // compared.
  files.push_back({"same.flog", files[0].content});
  std::vector<ZipTestEntry> entries = ZipAndRead(files, "Crash!Pass 1");
  ASSERT_EQ(entries.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const ZipTestEntry& entry = entries[i];
    SCOPED_TRACE(files[i].name);
    EXPECT_EQ(entry.flags, 0x0003);
    EXPECT_EQ(entry.crc32, TestCrc32(files[i].content));
    ASSERT_GE(entry.storedData.size(), 12u);
    // A new decryptor per entry, because its key state advances with every byte and each entry
    // starts again from the password.
    TZipEncryption decryption("Crash!Pass 1");
    std::string plain;
    for (char c : entry.storedData) {
      plain += static_cast<char>(decryption.Decrypt(static_cast<uint8_t>(c)));
    }
    // Readers check the password against the last header byte.
    EXPECT_EQ(static_cast<uint8_t>(plain[11]), entry.crc32 >> 24);
    EXPECT_EQ(InflateRaw(plain.substr(12)), files[i].content);
  }
  // The random header makes equal files encrypt differently.
  EXPECT_NE(entries[0].storedData, entries[3].storedData);
}

TEST_F(ZipWriterTest, SkipsAFileThatCannotBeRead) {
  std::filesystem::path folder = WriteSources({{"kept.txt", "kept"}});
  {
    TZipWriter writer(archive_, "");
    EXPECT_FALSE(writer.AddFile(folder / "missing.txt", "missing.txt"));
    // A folder is not a readable file and is skipped like a missing one.
    EXPECT_FALSE(writer.AddFile(folder, "a folder"));
    EXPECT_TRUE(writer.AddFile(folder / "kept.txt", "kept.txt"));
    // Close still succeeds after skipped files.
    EXPECT_TRUE(writer.Close());
  }
  std::vector<ZipTestEntry> entries = ReadZipEntries(ReadFileBytes(archive_));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "kept.txt");
}

TEST_F(ZipWriterTest, ReplacesAnExistingArchive) {
  scratch_.Write("BugReport.zip", NoiseBytes(50000, 3));
  std::vector<ZipTestEntry> entries = ZipAndRead({{"new.txt", "new"}}, "");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "new.txt");
}

TEST_F(ZipWriterTest, EmptyArchiveHasOnlyTheEndRecord) {
  { TZipWriter writer(archive_, "pw"); }
  std::string bytes = ReadFileBytes(archive_);
  EXPECT_EQ(bytes.size(), 22u);
  EXPECT_TRUE(ReadZipEntries(bytes).empty());
}

TEST_F(ZipWriterTest, ReportsAnArchiveThatCannotBeCreated) {
  std::filesystem::path folder = WriteSources({{"a.txt", "a"}});
  // The parent folder does not exist, so the file cannot be created.
  TZipWriter writer(scratch_.Path() / "no such folder" / "x.zip", "");
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_FALSE(writer.AddFile(folder / "a.txt", "a.txt"));
  EXPECT_FALSE(writer.Close());
}

}  // namespace
}  // namespace tessalo
