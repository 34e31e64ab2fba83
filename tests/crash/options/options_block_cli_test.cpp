// The options-block tool on the program's own options file: the stream it writes reads
// back as the options that the file names, with the values the program is to run with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "crash/options/options_stream.h"
#include "options_block/options_file.h"

namespace tessalo::options_block {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the tool once per test against an output file of its own and deletes that file afterwards,
// so no test reads another's output.
class OptionsBlockTool : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(output_); }

  // Runs the tool with extra words in front (environment settings, options).
  int Run(const std::string& environment, const std::string& options) {
    // The tool path, the options file path and the output path are each put in single quotes for
    // the shell. The environment words come first, so that env sets or unsets a variable for the
    // tool alone.
    std::string command = environment + " '" + OPTIONS_BLOCK_PATH + "' " + options + " '" +
                          OPTIONS_FILE_PATH + "' '" + output_.string() + "'";
    // std::system returns the shell's status, so any nonzero value means the tool or the shell
    // failed.
    return std::system(command.c_str());
  }

  std::vector<uint8_t> Output() const {
    std::string bytes = ReadFile(output_);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  // A random number in the name keeps test runs that happen at the same time from sharing one
  // output file.
  std::filesystem::path output_ = std::filesystem::temp_directory_path() /
                                  ("options-block-" + std::to_string(std::random_device{}()));
};

TEST_F(OptionsBlockTool, StreamReadsBackAsTheOptionsOfTheFile) {
  // env -u removes the password variable, so the tool has no value for SmtpLoginPassword and the
  // stored password must be empty.
  ASSERT_EQ(Run("env -u TESSALO_SMTP_PASSWORD", ""), 0);
  // No key is passed here, so the reader's default key must match what the tool writes when it
  // gets no --key.
  std::optional<TFaultOptionsData> read = ReadOptionsStream(Output(), kOptionsVersion);
  ASSERT_TRUE(read.has_value());

  TOptionsFileError error;
  std::optional<TFaultOptionsData> parsed =
      ParseOptionsFile(ReadFile(OPTIONS_FILE_PATH), TVariableLookup{}, error);
  ASSERT_TRUE(parsed.has_value()) << "line " << error.line << ": " << error.message;
  EXPECT_TRUE(*read == *parsed);
  EXPECT_EQ(read->smtpLoginPassword, "");
}

TEST_F(OptionsBlockTool, PasswordComesFromTheEnvironmentAndKeyFromTheCommandLine) {
  // The tool must scramble texts with the key given as 0x3C, so the stream is read back with that
  // same key.
  ASSERT_EQ(Run("env TESSALO_SMTP_PASSWORD=from-env", "--key 0x3C"), 0);
  std::optional<TFaultOptionsData> read = ReadOptionsStream(Output(), kOptionsVersion, 0x3C);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->smtpLoginPassword, "from-env");

  TOptionsFileError error;
  std::optional<TFaultOptionsData> parsed = ParseOptionsFile(
      ReadFile(OPTIONS_FILE_PATH),
      [](const std::string& name) -> std::optional<std::string> {
        // The lookup answers only the password variable, with the value the tool saw through env.
        return name == "TESSALO_SMTP_PASSWORD" ? std::optional<std::string>("from-env")
                                               : std::nullopt;
      },
      error);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(*read == *parsed);
}

TEST_F(OptionsBlockTool, RefusesBadArgumentsAndFiles) {
  // 256 does not fit a one-byte key, so the tool must refuse it.
  EXPECT_NE(Run("", "--key 256"), 0);
  // Run always adds the real options file, so this command is built by hand to name a file that
  // does not exist.
  std::string command =
      std::string("'") + OPTIONS_BLOCK_PATH + "' /no/such/file '" + output_.string() + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
}

// The values the program runs with.
TEST(ProgramOptions, FileHoldsTheStoredValues) {
  TOptionsFileError error;
  std::optional<TFaultOptionsData> parsed =
      ParseOptionsFile(ReadFile(OPTIONS_FILE_PATH), TVariableLookup{}, error);
  ASSERT_TRUE(parsed.has_value()) << "line " << error.line << ": " << error.message;
  const TFaultOptionsData& o = *parsed;

  EXPECT_EQ(o.projectFlag, 1);
  EXPECT_FALSE(o.useFilters);
  EXPECT_EQ(o.filters.Count(), 0);
  EXPECT_EQ(o.reportParts, 12);
  EXPECT_FALSE(o.reportInMailBody);
  EXPECT_TRUE(o.writeLog);
  EXPECT_EQ(o.firstTab, 0);
  EXPECT_FALSE(o.freezeWatch);
  EXPECT_EQ(o.freezeSeconds, 1);
  EXPECT_EQ(o.smtpServerPort, 25);
  EXPECT_EQ(o.exitChoice, 1);
  EXPECT_EQ(o.keepReports, 32);
  EXPECT_EQ(o.exitChoiceAfter, 1);
  EXPECT_EQ(o.mailMode, mmMailClient);
  EXPECT_EQ(o.shownFields, (TShownFields{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x89}));
  EXPECT_EQ(o.uploadMode, umNone);
  EXPECT_EQ(o.uploadPort, 0);
  EXPECT_EQ(o.sendFlags, 917);
  EXPECT_EQ(o.dialogFlags, 207);
  EXPECT_EQ(o.dialogTimeout, 0);
  EXPECT_EQ(o.stackFlags, 15);
  EXPECT_EQ(o.handlingFlags, 56);
  EXPECT_EQ(o.leakFlags, 30);
  EXPECT_EQ(o.crashLoopAction, 0);
  EXPECT_EQ(o.crashLoopCount, 6);
  EXPECT_EQ(o.crashLoopMinutes, 1);
  EXPECT_EQ(o.buildFlags, 1);
  EXPECT_EQ(o.dialogStyle, dsDetailed);
  EXPECT_EQ(o.proxyServerPort, 8080);

  // Every listed text must be empty in the program's options file. Pointers let one loop check all
  // sixteen.
  const std::string* empty[] = {
      &o.extraFiles,         &o.logFolder,           &o.proxyAddress,         &o.proxyLogin,
      &o.proxyLoginPassword, &o.trackerLogin,        &o.trackerLoginPassword, &o.trackerAssignee,
      &o.trackerProjectName, &o.trackerCategoryName, &o.trackerSiteId,        &o.archivePassword,
      &o.uploadUrl,          &o.uploadLogin,         &o.uploadLoginPassword,  &o.textsLanguage};
  for (const std::string* text : empty) {
    EXPECT_EQ(*text, "");
  }
  EXPECT_FALSE(o.mailRecipients.empty());
  EXPECT_FALSE(o.supportLink.empty());
  // The HTML template must keep its <%HTML_TAG%> placeholder, and text 3 must differ from its
  // default, which shows the file customizes the texts.
  EXPECT_NE(o.htmlTemplate.find("<%HTML_TAG%>"), std::string::npos);
  EXPECT_NE(o.texts[3], DefaultCustomizedTexts()[3]);
}

}  // namespace
}  // namespace tessalo::options_block
