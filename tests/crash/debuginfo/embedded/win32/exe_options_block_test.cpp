// The options block inside the built Tessalo.exe, read back with the program's own
// reader and key, holds exactly what resources/crash/reporter_options.txt says: a key
// that differs between the build-time writer and the program garbles every text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "crash/debuginfo/embedded/embedded_container.h"
#include "crash/debuginfo/embedded/win32/fldata_resource.h"
#include "crash/options/options_stream.h"
#include "options_block/options_file.h"

namespace tessalo {
namespace {

struct TModuleFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using TModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFreer>;

std::optional<TFaultOptionsData> OptionsOfTheFile() {
  std::ifstream in(OPTIONS_FILE_PATH, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty()) << "cannot read " << OPTIONS_FILE_PATH;
  // env(NAME) values come from the environment, as in the build that wrote the block.
  auto environment = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  options_block::TOptionsFileError error;
  std::optional<TFaultOptionsData> options =
      options_block::ParseOptionsFile(text, environment, error);
  EXPECT_TRUE(options.has_value()) << "line " << error.line << ": " << error.message;
  return options;
}

TEST(ExeOptionsBlock, ReadsBackAsTheOptionsFileSays) {
  TModule exe(LoadLibraryExA(TESSALO_EXE_PATH, nullptr, DONT_RESOLVE_DLL_REFERENCES));
  ASSERT_NE(exe.get(), nullptr) << "cannot map " << TESSALO_EXE_PATH << ": " << GetLastError();
  std::optional<TEmbeddedData> data = LoadEmbeddedData(FlDataResourceOf(exe.get()));
  ASSERT_TRUE(data.has_value());
  std::optional<TFaultOptionsData> stored = ReadOptionsStream(data->optionsBlock, kOptionsVersion);
  ASSERT_TRUE(stored.has_value()) << "the block does not read as an options stream";
  std::optional<TFaultOptionsData> expected = OptionsOfTheFile();
  ASSERT_TRUE(expected.has_value());

  // Texts one by one first, so that a wrong key names what it garbled.
  for (size_t i = 0; i < expected->texts.size(); ++i) {
    EXPECT_EQ(stored->texts[i], expected->texts[i]) << "text " << i;
  }
  EXPECT_EQ(stored->smtpSenderAddress, expected->smtpSenderAddress);
  EXPECT_EQ(stored->mailSubject, expected->mailSubject);
  EXPECT_EQ(stored->htmlTemplate, expected->htmlTemplate);
  EXPECT_EQ(stored->mailBody, expected->mailBody);
  EXPECT_EQ(stored->textsLanguage, expected->textsLanguage);
  EXPECT_EQ(stored->reportParts, expected->reportParts);
  EXPECT_EQ(stored->keepReports, expected->keepReports);
  EXPECT_TRUE(*stored == *expected) << "another value of the block differs from the file";
}

}  // namespace
}  // namespace tessalo
