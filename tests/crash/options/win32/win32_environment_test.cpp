/*
 * Checks the Win32 environment source that ExpandEnvironmentReferences uses. %name% references
 * expand from process variables set through the platform, and built-in names give the temporary
 * folder, the date, the time and the current folder.
 */
#include "crash/options/win32/win32_environment.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>

namespace tessalo {
namespace {

TEST(Win32Environment, SeesVariablesSetThroughThePlatform) {
  ASSERT_TRUE(SetEnvironmentVariableA("_ExceptMsg", "Disk full"));
  ASSERT_TRUE(SetEnvironmentVariableA("TESSALO_EMPTY", ""));
  TEnvironmentSource environment = Win32Environment();
  EXPECT_EQ(ExpandEnvironmentReferences("[%_ExceptMsg%][%TESSALO_EMPTY%]", environment),
            "[Disk full][]");
  // A long value needs a second call with a larger buffer.
  std::string longValue(5000, 'x');
  ASSERT_TRUE(SetEnvironmentVariableA("TESSALO_LONG", longValue.c_str()));
  EXPECT_EQ(ExpandEnvironmentReferences("%TESSALO_LONG%", environment), longValue);
  // Passing nullptr deletes the variable. The same source then sees it gone, and the reference
  // expands to nothing.
  SetEnvironmentVariableA("_ExceptMsg", nullptr);
  SetEnvironmentVariableA("TESSALO_EMPTY", nullptr);
  SetEnvironmentVariableA("TESSALO_LONG", nullptr);
  EXPECT_EQ(ExpandEnvironmentReferences("[%_ExceptMsg%]", environment), "[]");
}

TEST(Win32Environment, TempFolderDateAndCurrentFolder) {
  TEnvironmentSource environment = Win32Environment();
  char temp[MAX_PATH + 1];
  DWORD tempLength = GetTempPathA(sizeof temp, temp);
  ASSERT_GT(tempLength, 1u);
  // GetTempPathA ends with a backslash, while the expected text adds none before BugReport.txt. So
  // %TEMP% must expand without that trailing backslash.
  ASSERT_EQ(temp[tempLength - 1], '\\');
  EXPECT_EQ(ExpandEnvironmentReferences("%TEMP%\\BugReport.txt", environment),
            std::string(temp) + "BugReport.txt");

  // Only when no variable of that name exists do the built-in names apply.
  ASSERT_EQ(GetEnvironmentVariableA("date", nullptr, 0), 0u);
  // The names match in either case, with the date as yyyy-mm-dd and the time as hh:mm:ss.
  EXPECT_TRUE(std::regex_match(ExpandEnvironmentReferences("%date% %TIME%", environment),
                               std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));

  char folder[MAX_PATH + 1];
  DWORD folderLength = GetCurrentDirectoryA(sizeof folder, folder);
  ASSERT_GT(folderLength, 0u);
  EXPECT_EQ(ExpandEnvironmentReferences("%cd%", environment), folder);
}

}  // namespace
}  // namespace tessalo
