/*
 * Tests the fixed text layouts of internal error lines, warnings, critical error messages and the
 * diagnostic file.
 */
#include "crash/intercept/internal_error_text.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(InternalErrorText, LinesCarryTheirFields) {
  // Addresses print as 16 zero-padded upper-case hex digits, so 0x140001000 gives
  // 0000000140001000.
  EXPECT_EQ(InternalErrorLine("13", 0x140001000, "boom"),
            "[ERROR] - Section: 13 - Address: 0000000140001000 - Message: \"boom\"");
  EXPECT_EQ(WarningLine("eeLogError", 0, "[Log] x"),
            "[WARNING] - Code: eeLogError - Address: 0000000000000000 - Message: \"[Log] x\"");
  EXPECT_EQ(CriticalErrorText("Faultlog.Init", "bad"),
            "Critical error at: \"Faultlog.Init\"\r\nError: \"bad\".");
}

TEST(InternalErrorText, DiagnosticFileIndentsTheStackAndDumpsBytes) {
  TDiagnostic diagnostic;
  diagnostic.section = "16";
  diagnostic.codeBytes = {0x48, 0x8B};
  diagnostic.message = "Access violation";
  diagnostic.callStack = {"00 $1", "01 $2"};
  const std::string text = DiagnosticText(diagnostic);
  EXPECT_TRUE(text.starts_with("Version   : 6.0.20\r\n"));
  // Each code byte prints as $ and two hex digits followed by a space, so a space comes before the
  // line break.
  EXPECT_NE(text.find("Dump      : $48 $8B \r\n"), std::string::npos);
  EXPECT_NE(text.find("Section   : 16\r\n"), std::string::npos);
  EXPECT_NE(text.find("Message   : Access violation\r\n"), std::string::npos);
  // Later stack lines are indented by 12 spaces, the width of "Call Stack: ", so they line up
  // under the first entry.
  EXPECT_TRUE(text.ends_with("Call Stack: 00 $1\r\n            01 $2\r\n"));
}

}  // namespace
}  // namespace tessalo
