/*
 * Checks the log-text helpers on fixed strings: NormaliseLineBreaks turns every line break into CR
 * LF, JoinLogText puts stored reports into one text, and SplitLogText cuts such a text back into
 * reports and a list of unreadable blocks. Each split report must end with kReportEnd, and a round
 * trip through join and split must give back the stored reports unchanged.
 */
#include "crash/logfile/log_text.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace tessalo {
namespace {

TEST(LogText, LineBreaksBecomeCrLf) {
  // Lone LF, lone CR and CR LF each count as one break, so the trailing LF CR is two breaks and
  // ends the output with two CR LF pairs.
  EXPECT_EQ(NormaliseLineBreaks("a\nb\rc\r\nd\n\r"), "a\r\nb\r\nc\r\nd\r\n\r\n");
  EXPECT_EQ(NormaliseLineBreaks(""), "");
}

// Saved reports read back exactly as they were stored, whatever line breaks end them.
TEST(LogText, JoinedReportsSplitBackAsStored) {
  // The third set holds only a line and a '|' row per report, some already ending in extra line
  // breaks that must survive the round trip.
  const std::string reports[][3] = {
      {SampleReport("0001"), SampleReport("0002"), SampleReport("0003")},
      {SampleReport("0001") + "\r\n", SampleReport("0002") + "\r\n\r\n", SampleReport("0003")},
      {"x-\r\n|\r\n", "y-\r\n|", "-\r\n|z\r\n\r\n"},
  };
  for (const auto& set : reports) {
    std::vector<std::string> stored;
    for (const std::string& report : set) {
      stored.push_back(report + std::string(kReportEnd));
    }
    std::string text = JoinLogText(stored);
    TLogBlocks blocks = SplitLogText(text);
    EXPECT_EQ(blocks.reports, stored);
    EXPECT_TRUE(blocks.unreadable.empty());
  }
}

TEST(LogText, FourLineBreaksSeparateTwoReports) {
  // Each report's last line is followed by three breaks, and the joined text has four after each,
  // so the join supplies one more per report.
  std::string text = JoinLogText({"A-\r\n|a\r\n\r\n\r\n", "B-\r\n|b\r\n\r\n\r\n"});
  EXPECT_EQ(text, "A-\r\n|a\r\n\r\n\r\n\r\nB-\r\n|b\r\n\r\n\r\n\r\n");
  // A report that ends in a blank line of its own: five pairs at the end lose one.
  EXPECT_EQ(JoinLogText({"A-\r\n|a\r\n\r\n\r\n\r\n"}), "A-\r\n|a\r\n\r\n\r\n\r\n");
}

TEST(LogText, BlocksWithoutATableAreSetAside) {
  // reports and unreadable are the expected counts: blank lines alone make no block at all, while
  // any other text holding no table is one unreadable block.
  struct Case {
    const char* label;
    std::string text;
    size_t reports;
    size_t unreadable;
  } cases[] = {
      {"empty file", "", 0, 0},
      {"only blank lines", "\r\n\n\r\n", 0, 0},
      {"some other text", "not a log at all", 0, 1},
      {"Unix line breaks, no final blank lines", "R1-\n|x\n\n\n\nR2-\n|y", 2, 0},
      {"report cut before its table", SampleReport().substr(0, 120), 0, 1},
      {"second report cut before its table",
       SampleReport() + "\r\n\r\n\r\n\r\n" + SampleReport().substr(0, 200), 1, 1},
      {"text between two reports",
       SampleReport() + "\r\n\r\n\r\nnotes\r\n\r\n\r\n\r\n" + SampleReport(), 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TLogBlocks blocks = SplitLogText(c.text);
    EXPECT_EQ(blocks.reports.size(), c.reports);
    EXPECT_EQ(blocks.unreadable.size(), c.unreadable);
    // Even reports taken from text without CR LF or final blank lines, as in the Unix case, come
    // back ending in kReportEnd.
    for (const std::string& report : blocks.reports) {
      EXPECT_TRUE(report.ends_with(kReportEnd));
    }
  }
}

}  // namespace
}  // namespace tessalo
