/*
 * Checks that AttachmentName puts the computer and time parts before the extension only when they
 * are asked for, and that SplitFileList trims names and drops empty entries.
 */
#include "crash/intercept/attachment_names.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(AttachmentNames, ComputerAndTimeGoBeforeTheExtension) {
  const struct {
    const char* file;
    bool computer;
    bool time;
    const char* expected;
  } cases[] = {
      {"BugReport.zip", true, true, "BugReport__PC__20250105090307.zip"},
      {"BugReport.zip", false, true, "BugReport__20250105090307.zip"},
      {"Tessalo.flog", true, false, "Tessalo__PC.flog"},
      {"Screenshot.png", false, false, "Screenshot.png"},
      {"C:\\a.b\\NoExtension", true, false, "C:\\a.b\\NoExtension__PC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AttachmentName(c.file, "PC", "20250105090307", c.computer, c.time), c.expected);
  }
}

TEST(AttachmentNames, ExtraFilesSplitAtTheListSeparator) {
  // Spaces inside a name stay, while leading and trailing spaces and empty entries are dropped.
  EXPECT_EQ(SplitFileList(" a.txt;b c.log ;;  "), (std::vector<std::string>{"a.txt", "b c.log"}));
  EXPECT_TRUE(SplitFileList("").empty());
}

}  // namespace
}  // namespace tessalo
