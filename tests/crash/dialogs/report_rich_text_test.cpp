/*
 * Tests splitting a plain-text report into its general, assembler and CPU sections by their
 * headings, and turning a report into RTF with a colour and weight for each kind of line.
 */
#include "crash/dialogs/report_rich_text.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(SplitReportSections, CutsAtTheSectionHeadings) {
  const TCustomizedTexts& texts = DefaultCustomizedTexts();
  std::string report =
      "Faultlog 6.0.20\r\n\r\nApplication:\r\n---\r\n  1.1 Start Date: x\r\n\r\n"
      "Call Stack Information:\r\n---\r\n|a|\r\n"
      "Assembler Information:\r\n---\r\nmov\r\n"
      "CPU Information:\r\n---\r\nRAX: 0\r\n";
  // A section starts only at a heading on its own line, and the general section stops at the first
  // heading that follows it.
  TReportSections sections = SplitReportSections(report, texts);
  EXPECT_EQ(sections.general,
            "Faultlog 6.0.20\r\n\r\nApplication:\r\n---\r\n  1.1 Start Date: x\r\n\r\n");
  EXPECT_EQ(sections.assembler, "Assembler Information:\r\n---\r\nmov\r\n");
  EXPECT_EQ(sections.cpu, "CPU Information:\r\n---\r\nRAX: 0\r\n");

  TReportSections generalOnly =
      SplitReportSections("Faultlog\r\n  2.6 Message: CPU Information:", texts);
  EXPECT_EQ(generalOnly.general, "Faultlog\r\n  2.6 Message: CPU Information:");
  EXPECT_EQ(generalOnly.cpu, "");
}

TEST(ReportRichText, ColoursEachKindOfLine) {
  std::string rich = ReportRichText(
      "Faultlog 6.0.20\r\n\r\nException:\r\n----------\r\n  2.6 Message: a {b}\\c\xE9\r\n"
      "  privilege - ON",
      "Lucida Console", 8);
  EXPECT_NE(rich.find("{\\colortbl;\\red0\\green100\\blue100;\\red0\\green0\\blue0;"
                      "\\red40\\green40\\blue40;\\red0\\green0\\blue160;\\red160\\green0\\blue0;"
                      "\\red80\\green80\\blue80;\\red0\\green100\\blue0;}"),
            std::string::npos);
  EXPECT_NE(rich.find("{\\fonttbl{\\f0\\fmodern Lucida Console;}}"), std::string::npos);
  // An 8-point font is written as \fs16 because RTF sizes are in half points.
  EXPECT_NE(rich.find("\\fs16 "), std::string::npos);
  // The runs must be found in this order. A numbered field line splits into three runs: number,
  // label and value. Braces and the backslash are escaped, and byte 0xE9 becomes \'e9.
  const char* runs[] = {
      "\\cf1\\b Faultlog 6.0.20\\par\n\\par\n",
      "\\cf3\\b Exception:\\par\n",
      "\\cf3\\b0 ----------\\par\n",
      "\\cf2\\b0   2.6 \\cf5\\b0 Message: \\cf4\\b0 a \\{b\\}\\\\c\\'e9\\par\n",
      "\\cf2\\b0   privilege - ON}",
  };
  size_t at = 0;
  for (const char* run : runs) {
    SCOPED_TRACE(run);
    size_t found = rich.find(run, at);
    ASSERT_NE(found, std::string::npos) << rich;
    at = found;
  }
}

}  // namespace
}  // namespace tessalo
