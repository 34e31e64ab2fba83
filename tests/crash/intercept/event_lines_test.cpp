/*
 * Tests the line helpers that carry lists and name=value pairs as text. SplitLines accepts CR LF,
 * LF or CR breaks, JoinLines ends each line with CR LF, and NameValuesOfLines splits each line at
 * its first equals sign.
 */
#include "crash/intercept/event_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessalo {
namespace {

TEST(EventLines, TextFromAnotherModuleSplitsAtEveryKindOfLineBreak) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\rthree", {"one", "two", "three"}},
      {"one\r\n\r\nthree", {"one", "", "three"}},  // an empty line in between stays
      {"\r\n", {""}},
      {"one\n\rtwo", {"one", "", "two"}},  // LF CR is two breaks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
  }
}

TEST(EventLines, ListsSurviveTheWayThereAndBack) {
  const std::vector<std::string> files = {"C:\\data\\one.txt", "", "two.log"};
  // Each line, the empty and last ones included, ends with CR LF, so splitting gives back the same
  // list.
  EXPECT_EQ(JoinLines(files), "C:\\data\\one.txt\r\n\r\ntwo.log\r\n");
  EXPECT_EQ(SplitLines(JoinLines(files)), files);

  const TNameValues values = {{"User", "alice"}, {"Query", "a=b"}, {"Empty", ""}};
  // Only the first equals sign splits, so Query=a=b keeps a=b as its value.
  EXPECT_EQ(NameValueLines(values), "User=alice\r\nQuery=a=b\r\nEmpty=\r\n");
  EXPECT_EQ(NameValuesOfLines(NameValueLines(values)), values);
}

TEST(EventLines, LineWithoutEqualsSignIsANameWithoutValue) {
  const TNameValues expected = {{"Build", ""}, {"", "value"}, {"Key", "v"}};
  EXPECT_EQ(NameValuesOfLines("Build\r\n=value\nKey=v"), expected);
}

}  // namespace
}  // namespace tessalo
