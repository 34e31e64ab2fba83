/*
 * Builds TLogItem groups of numbered fields and compares Render output with exact text, and checks
 * ItemValueText on its own. The cases set the layout rules: CRLF line ends with no trailing break,
 * a dash rule as long as the group's longest line, names padded so colons line up, hidden fields
 * keeping their numbers, empty groups dropped, and multi-line values indented under the value
 * column.
 */
#include "crash/report/log_item.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(LogItemTest, FieldsAlignedAndDashLineAsLongAsTheLongestLine) {
  TLogItem item;
  item.BeginGroup("Application");
  item.AddField("Start Date", "Mon, 6 Jan 2025 10:00:00 +0100");
  item.AddField("Up Time", "5 seconds");
  // The rule is 48 dashes: the 18 characters of "  1.1 Start Date: " plus the 30-character date.
  // "Up Time" is padded to the 10 characters of "Start Date".
  EXPECT_EQ(item.Render(),
            "Application:\r\n"
            "------------------------------------------------\r\n"
            "  1.1 Start Date: Mon, 6 Jan 2025 10:00:00 +0100\r\n"
            "  1.2 Up Time   : 5 seconds");
}

TEST(LogItemTest, HiddenFieldsKeepTheirNumbersAndEmptyGroupsVanish) {
  TLogItem item;
  item.BeginGroup("One");
  item.AddField("A", "1");
  item.AddField("B", "2", false);
  item.AddField("C", "3");
  item.BeginGroup("Two");
  item.AddField("D", "4", false);
  item.BeginGroup("Three");
  item.AddField("E", "5");
  item.BeginGroup("Four");
  item.AddField("F", "6", false);
  // B and D are hidden, so C keeps 1.3. "Two" and "Four" show nothing and vanish, yet "Three" is
  // still group 3.
  EXPECT_EQ(item.Render(),
            "One:\r\n----------\r\n  1.1 A: 1\r\n  1.3 C: 3\r\n"
            "\r\n"
            "Three:\r\n----------\r\n  3.1 E: 5");
}

TEST(LogItemTest, MultiLineValueIsIndentedUnderTheFirstLine) {
  TLogItem item;
  item.BeginGroup("User");
  item.AddField("ID", "me");
  item.AddField("Privileges", "SeA - ON\n\nnote: two\rlast ");
  // Continuation lines start at column 18, under the value. An empty line becomes ".", a lone CR
  // also breaks the line, and ": " in a continuation line becomes ":_". The rule counts the
  // 27-character "note:_two" line.
  EXPECT_EQ(item.Render(),
            "User:\r\n"
            "---------------------------\r\n"
            "  1.1 ID        : me\r\n"
            "  1.2 Privileges: SeA - ON\r\n"
            "                  .\r\n"
            "                  note:_two\r\n"
            "                  last ");
}

// A value ending in ":" is no group heading, even with a blank line two below it.
TEST(LogItemTest, ValueEndingInColonIsNoHeading) {
  TLogItem item;
  item.BeginGroup("Active Controls");
  item.AddField("Form Text", "Save as:");
  item.AddField("Control Class", "Edit");
  item.BeginGroup("Computer");
  item.AddField("Name", "PC");
  EXPECT_EQ(item.Render(),
            "Active Controls:\r\n"
            "-----------------------------\r\n"
            "  1.1 Form Text    : Save as:\r\n"
            "  1.2 Control Class: Edit\r\n"
            "\r\n"
            "Computer:\r\n"
            "--------------\r\n"
            "  2.1 Name: PC");
}

TEST(LogItemTest, InsertedGroupStartsAtEight) {
  // The constructor's 7 makes the first group number 8, and a CRLF in the value counts as one
  // break.
  TLogItem item(7);
  item.BeginGroup("Request");
  item.AddField("", "clicked\r\nthen typed");
  EXPECT_EQ(item.Render(),
            "Request:\r\n"
            "------------------\r\n"
            "  8.1 : clicked\r\n"
            "        then typed");
}

TEST(LogItemTest, SingleLineValuesAreKeptAsTheyAre) {
  EXPECT_EQ(ItemValueText("a: b"), "a: b");
  EXPECT_EQ(ItemValueText(""), "");
  // ItemValueText alone indents continuation lines by one space and turns a blank or
  // whitespace-only line into ".".
  EXPECT_EQ(ItemValueText("a\r\n  \r\nb: c"), "a\r\n .\r\n b:_c");
}

}  // namespace
}  // namespace tessalo
