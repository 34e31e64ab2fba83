// Where the log goes under Wine: beside the program when that folder takes the file,
// under the application-data folder when it does not.
#include "crash/logfile/win32/log_location_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <random>

#include "crash/logfile/log_file.h"

namespace tessalo {
namespace {

// Gives the path's UTF-8 bytes in a std::string, copying the char8_t values one by one, since
// TLogNameSource and trace messages take plain strings.
std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Each test gets a program folder of its own under the temporary folder; the destructor removes it
// and the application-data log folder of the same name, passing an error_code so that removing
// folders that were never made does not throw.
class LogLocationWinTest : public ::testing::Test {
 protected:
  LogLocationWinTest() { std::filesystem::create_directories(programFolder_); }
  ~LogLocationWinTest() override {
    std::error_code error;
    std::filesystem::remove_all(programFolder_, error);
    std::filesystem::remove_all(ApplicationDataFolder() / "Faultlog" / programName_, error);
  }

  // Only the program path is filled in; the tests expect the log to be named programName_.flog
  // from it.
  TLogNameSource Source(const std::filesystem::path& programFolder) const {
    return {"", Utf8(programFolder / (programName_ + ".exe")), ""};
  }

  // A random number in the name keeps runs from meeting folders left by others.
  std::string programName_ = "LogProbe" + std::to_string(std::random_device{}() % 100000);
  std::filesystem::path programFolder_ =
      std::filesystem::temp_directory_path() / ("prog-" + programName_);
};

TEST_F(LogLocationWinTest, AWritableProgramFolderTakesTheLog) {
  std::filesystem::path chosen = ChooseLogFile(Source(programFolder_));
  EXPECT_EQ(chosen, programFolder_ / (programName_ + ".flog"));
  // Choosing a folder must leave no log file there, whatever was written to test the folder.
  EXPECT_FALSE(std::filesystem::exists(chosen)) << "the probe left a file behind";
}

TEST_F(LogLocationWinTest, MissingFoldersOfTheLogFolderAreCreated) {
  std::filesystem::path logFolder = programFolder_ / "logs" / "crashes";
  TLogNameSource source = Source(programFolder_);
  source.logFolder = Utf8(logFolder);
  EXPECT_EQ(ChooseLogFile(source), logFolder / (programName_ + ".flog"));
  // The chosen file is in the log folder, and the folders leading to it now exist though none did
  // before.
  EXPECT_TRUE(std::filesystem::is_directory(logFolder));
}

// A place that cannot take the file: a folder in the way of the log's name, or a
// program "folder" that is a file.
TEST_F(LogLocationWinTest, AnUnwritableProgramFolderSendsTheLogToApplicationData) {
  std::filesystem::path expected =
      ApplicationDataFolder() / "Faultlog" / programName_ / (programName_ + ".flog");
  // A folder with the log's own name blocks the file in the first case; the plain file is given as
  // the program folder in the second.
  std::filesystem::create_directory(programFolder_ / (programName_ + ".flog"));
  std::ofstream(programFolder_ / "plain-file") << "x";
  const std::filesystem::path blockedFolders[] = {programFolder_, programFolder_ / "plain-file"};
  for (const std::filesystem::path& folder : blockedFolders) {
    SCOPED_TRACE(Utf8(folder));
    std::filesystem::path chosen = ChooseLogFile(Source(folder));
    ASSERT_EQ(chosen, expected);

    // Writing, saving and reopening one report shows the fallback place takes a log; the file is
    // removed so the second pass starts without it.
    TLogFile log(chosen, false);
    log.AddReport("Faultlog 6.0.20\r\n-\r\n|row|\r\n", 32);
    ASSERT_TRUE(log.Save());
    EXPECT_EQ(TLogFile(chosen, true).Count(), 1);
    std::filesystem::remove(chosen);
  }
}

TEST(ApplicationDataFolder, IsAnExistingFolder) {
  std::filesystem::path folder = ApplicationDataFolder();
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << Utf8(folder);
}

}  // namespace
}  // namespace tessalo
