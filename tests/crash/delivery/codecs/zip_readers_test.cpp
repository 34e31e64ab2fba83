// Archives from TZipWriter opened by independent readers: Info-ZIP's unzip and
// the reader of libminizip (with minizip's own decryption for encrypted entries).
#include <gtest/gtest.h>
#include <unzip.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crash/delivery/codecs/zip_writer.h"
#include "minizip_decryption.h"
#include "scratch_folder.h"
#include "zip_test_reader.h"

namespace tessalo {
namespace {

struct SourceFile {
  std::string name;
  std::string content;
};

// Three kinds of input: a repetitive log that deflates well, 200000 seeded noise bytes that do
// not, and an empty file.
std::vector<SourceFile> Sources() {
  std::string log;
  for (int i = 0; i < 300; ++i) {
    log += "Call stack entry " + std::to_string(i) + ": TMainForm.btnGenerateClick\r\n";
  }
  return {
      {"Tessalo.flog", log},
      {"screen shot.png", NoiseBytes(200000, 11)},
      {"empty.txt", ""},
  };
}

struct RunResult {
  int exitCode;
  std::string output;
};

// Runs a shell command and collects its standard output, with errors thrown away; exitCode stays
// -1 when the pipe cannot be opened or the process did not exit normally.
RunResult RunCommand(const std::string& command) {
  RunResult result{-1, {}};
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) {
    return result;
  }
  char buffer[65536];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, count);
  }
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Single quotes keep the shell from splitting names such as "screen shot.png" at the space.
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string ReadCurrentFile(unzFile zip) {
  std::string content;
  char buffer[8192];
  int count;
  // unzReadCurrentFile gives the number of bytes read, 0 at the end and a negative value on error,
  // so a loop ending on a negative count fails the check below.
  while ((count = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
    content.append(buffer, static_cast<size_t>(count));
  }
  EXPECT_EQ(count, 0) << "read error";
  return content;
}

// minizip inflates and checks the CRC itself.
std::string ReadEntry(unzFile zip) {
  EXPECT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
  std::string content = ReadCurrentFile(zip);
  EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << "CRC check";
  return content;
}

// minizip hands over the stored bytes; its crypt.h decrypts them.
std::string ReadEncryptedEntry(unzFile zip, const std::string& password, uint32_t crc) {
  int method = 0;
  int level = 0;
  // The last argument asks for raw mode: minizip returns the stored bytes still encrypted and
  // deflated, and method and level only receive what the entry declares.
  EXPECT_EQ(unzOpenCurrentFile2(zip, &method, &level, 1), UNZ_OK);
  std::string stored = ReadCurrentFile(zip);
  EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK);
  // An encrypted entry starts with a 12-byte header, so anything shorter cannot hold one.
  if (stored.size() < 12) {
    ADD_FAILURE() << "no encryption header";
    return {};
  }
  MinizipDecrypt(password.c_str(), reinterpret_cast<unsigned char*>(stored.data()), stored.size());
  EXPECT_EQ(static_cast<uint8_t>(stored[11]), crc >> 24) << "password check byte";
  // After the header come the deflated bytes with no zlib wrapper.
  return InflateRaw(stored.substr(12));
}

class ZipReadersTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(scratch_.Path() / "in");
    // Each instance writes its own archive with the parameter as password; an empty one gives a
    // plain archive.
    TZipWriter writer(archive_, GetParam());
    for (const SourceFile& file : sources_) {
      std::filesystem::path path = scratch_.Write("in/" + file.name, file.content);
      // A fixed local time lets the minizip test compare the stored date field by field.
      SetLocalModifiedTime(path, 2022, 11, 3, 17, 8, 44);
      ASSERT_TRUE(writer.AddFile(path, file.name));
    }
    ASSERT_TRUE(writer.Close());
  }

  const std::string& Password() const { return GetParam(); }

  std::string UnzipCommand(const std::string& options, const std::string& password) const {
    std::string command = std::string(UNZIP_PROGRAM) + " " + options;
    if (!password.empty()) {
      command += " -P " + Quoted(password);
    }
    return command + " " + Quoted(archive_.string());
  }

  ScratchFolder scratch_;
  // Declared after scratch_ because members are initialized in declaration order and this one
  // needs scratch_.Path().
  std::filesystem::path archive_ = scratch_.Path() / "BugReport.zip";
  std::vector<SourceFile> sources_ = Sources();
};

TEST_P(ZipReadersTest, UnzipExtractsEveryFileIntact) {
  // -t tests every entry, decrypting and checking CRCs.
  RunResult test = RunCommand(UnzipCommand("-t", Password()));
  EXPECT_EQ(test.exitCode, 0) << test.output;
  for (const SourceFile& file : sources_) {
    // -p writes the entry to standard output, which is compared byte for byte with the source.
    RunResult extract = RunCommand(UnzipCommand("-p", Password()) + " " + Quoted(file.name));
    EXPECT_EQ(extract.exitCode, 0) << file.name;
    EXPECT_TRUE(extract.output == file.content) << file.name << ": content differs";
  }
}

// A plain archive ignores the password; an encrypted one must refuse a wrong one.
TEST_P(ZipReadersTest, UnzipChecksThePasswordOfEncryptedEntriesOnly) {
  // The password plus a trailing x is wrong for an encrypted archive, so the test must fail there
  // and pass only when there is no password.
  RunResult test = RunCommand(UnzipCommand("-t", Password() + "x"));
  EXPECT_EQ(test.exitCode == 0, Password().empty()) << test.output;
}

TEST_P(ZipReadersTest, MinizipReadsEveryFileIntact) {
  unzFile zip = unzOpen64(archive_.c_str());
  ASSERT_NE(zip, nullptr);
  unz_global_info64 global;
  ASSERT_EQ(unzGetGlobalInfo64(zip, &global), UNZ_OK);
  ASSERT_EQ(global.number_entry, sources_.size());

  // Entries are expected in the order SetUp added them.
  ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
  for (const SourceFile& file : sources_) {
    SCOPED_TRACE(file.name);
    unz_file_info64 info;
    char name[256];
    ASSERT_EQ(unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0),
              UNZ_OK);
    EXPECT_EQ(std::string(name), file.name);
    EXPECT_EQ(info.compression_method, 8u);
    // Bit 0 is the encryption flag, set only when a password was given.
    EXPECT_EQ(info.flag & 1, Password().empty() ? 0u : 1u);
    EXPECT_EQ(info.uncompressed_size, file.content.size());
    // The date and time written by SetLocalModifiedTime in SetUp must come back unchanged.
    EXPECT_EQ(info.tmu_date.tm_year, 2022u);
    EXPECT_EQ(info.tmu_date.tm_mon, 10u);  // counted from 0
    EXPECT_EQ(info.tmu_date.tm_mday, 3u);
    EXPECT_EQ(info.tmu_date.tm_hour, 17u);
    EXPECT_EQ(info.tmu_date.tm_min, 8u);
    EXPECT_EQ(info.tmu_date.tm_sec, 44u);

    std::string content =
        Password().empty() ? ReadEntry(zip)
                           : ReadEncryptedEntry(zip, Password(), static_cast<uint32_t>(info.crc));
    EXPECT_TRUE(content == file.content) << "content differs";
    // The CRC is recomputed with zlib, apart from minizip's own check.
    EXPECT_EQ(TestCrc32(content), info.crc);
    int next = unzGoToNextFile(zip);
    // After the last entry minizip reports the end of the list instead of UNZ_OK.
    EXPECT_TRUE(next == UNZ_OK || next == UNZ_END_OF_LIST_OF_FILE);
  }
  unzClose(zip);
}

// A UTF-8 name marked with bit 11 reaches both readers unchanged; unzip would otherwise
// take its bytes for code page 437 and show other letters.
TEST(ZipReadersNames, Utf8NamesReadBackAsWritten) {
  ScratchFolder scratch;
  const std::string names[] = {"Отчёт об ошибке.txt", "Größe €.log", "plain.txt"};
  std::filesystem::path archive = scratch.Path() / "BugReport.zip";
  {
    TZipWriter writer(archive, "");
    for (const std::string& name : names) {
      // All names share one source file that is overwritten each round, so each entry must hold
      // the content present when its AddFile ran.
      ASSERT_TRUE(writer.AddFile(scratch.Write("source.txt", "content of " + name), name));
    }
    ASSERT_TRUE(writer.Close());
  }

  // A UTF-8 locale makes unzip print the names as UTF-8; -Z1 lists one bare name per line.
  RunResult list = RunCommand("LC_ALL=C.UTF-8 " + std::string(UNZIP_PROGRAM) + " -Z1 " +
                              Quoted(archive.string()));
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.output, names[0] + "\n" + names[1] + "\n" + names[2] + "\n");
  RunResult extract = RunCommand("LC_ALL=C.UTF-8 " + std::string(UNZIP_PROGRAM) + " -p " +
                                 Quoted(archive.string()) + " " + Quoted(names[0]));
  EXPECT_EQ(extract.output, "content of " + names[0]);

  unzFile zip = unzOpen64(archive.c_str());
  ASSERT_NE(zip, nullptr);
  ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
  for (const std::string& name : names) {
    unz_file_info64 info;
    char stored[256];
    ASSERT_EQ(unzGetCurrentFileInfo64(zip, &info, stored, sizeof stored, nullptr, 0, nullptr, 0),
              UNZ_OK);
    EXPECT_EQ(std::string(stored), name);
    // Only the two non-ASCII names carry bit 11.
    EXPECT_EQ((info.flag & 0x0800) != 0, name != "plain.txt") << name;
    unzGoToNextFile(zip);
  }
  unzClose(zip);
}

// Runs every ZipReadersTest twice, without a password and with one, naming the instances Plain and
// Encrypted.
INSTANTIATE_TEST_SUITE_P(Passwords, ZipReadersTest,
                         ::testing::Values(std::string(), std::string("Crash!Pass 1")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.empty() ? std::string("Plain")
                                                     : std::string("Encrypted");
                         });

}  // namespace
}  // namespace tessalo
