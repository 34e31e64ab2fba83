/*
 * Tests ExpandEnvironmentReferences, which replaces each %name% in a text using a
 * TEnvironmentSource. Its `variable` lookup is tried first, then the built-in names date, time and
 * cd from the other providers. FakeEnvironment supplies fixed answers so results can be compared
 * exactly. The last test checks StandardEnvironment against the real process.
 */
#include "crash/options/environment_references.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

namespace tessalo {
namespace {

TEnvironmentSource FakeEnvironment(std::map<std::string, std::string> variables) {
  TEnvironmentSource source;
  // The map is copied into the lambda, so the source stays usable after this function returns. Its
  // lookup is case-sensitive, unlike the built-in names.
  source.variable = [variables](const std::string& name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) {
      return std::nullopt;
    }
    return found->second;
  };
  source.date = [] { return std::string("2024-02-29"); };
  source.time = [] { return std::string("23:59:58"); };
  source.currentFolder = [] { return std::string("C:\\Work"); };
  return source;
}

TEST(EnvironmentReferences, ExpandsVariablesAndTheBuiltInNames) {
  TEnvironmentSource environment = FakeEnvironment({{"TEMP", "C:\\Users\\me\\Temp"},
                                                    {"time", "from the variable"},
                                                    {"EMPTY", ""},
                                                    {"_ExceptMsg", "Disk full"},
                                                    {"ProgramFiles(x86)", "C:\\PF86"}});
  struct Case {
    const char* text;
    const char* expanded;
  };
  // The map holds "time" but not "TIME", so "%time%" reads the variable while "%TIME%" falls
  // through to the built-in clock. Text without a closed, blank-free name between two percent
  // signs is copied as it stands. In "50% of %TEMP%" the stray sign is kept and the reference
  // after it still expands.
  const Case cases[] = {
      {"%TEMP%\\BugReport.txt", "C:\\Users\\me\\Temp\\BugReport.txt"},
      {"%date%", "2024-02-29"},
      {"%DaTe% %CD%", "2024-02-29 C:\\Work"},
      {"%time%", "from the variable"},  // a set variable wins over the built-in name
      {"%TIME%", "23:59:58"},
      {"[%UNKNOWN%]", "[]"},
      {"[%EMPTY%]", "[]"},
      {"Error: %_ExceptMsg%!", "Error: Disk full!"},
      {"%ProgramFiles(x86)%\\App", "C:\\PF86\\App"},
      {"%TEMP%%date%", "C:\\Users\\me\\Temp2024-02-29"},
      {"100% sure", "100% sure"},
      {"50% of %TEMP%", "50% of C:\\Users\\me\\Temp"},
      {"%two words%", "%two words%"},
      {"%%", "%%"},
      {"%TEMP", "%TEMP"},
      {"no references", "no references"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandEnvironmentReferences(c.text, environment), c.expanded) << c.text;
  }
}

TEST(EnvironmentReferences, MissingProvidersGiveEmptyTexts) {
  // Providers left as empty functions count as answering nothing rather than failing.
  EXPECT_EQ(ExpandEnvironmentReferences("[%date%|%TEMP%]", TEnvironmentSource{}), "[|]");
}

TEST(EnvironmentReferences, StandardEnvironmentReadsTheProcess) {
  TEnvironmentSource environment = StandardEnvironment();
  // Only the shapes YYYY-MM-DD and HH:MM:SS are checked, because the real clock moves.
  EXPECT_TRUE(std::regex_match(ExpandEnvironmentReferences("%date% %time%", environment),
                               std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
  EXPECT_EQ(ExpandEnvironmentReferences("%cd%", environment),
            std::filesystem::current_path().string());
  const char* path = std::getenv("PATH");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(ExpandEnvironmentReferences("%PATH%", environment), path);
}

}  // namespace
}  // namespace tessalo
