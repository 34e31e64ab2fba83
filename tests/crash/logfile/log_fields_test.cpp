/*
 * Tests reading and writing numbered fields of a single report's text. A stored value becomes
 * field-line text: each line break turns into CRLF plus an indent, an empty line turns into " .",
 * and ": " into ":_". FieldValueFromText reverses this but keeps CRLF breaks. ReadField returns
 * the stored text for a number, or nullopt when that number has no line. WriteField either
 * replaces a value in place or adds a line after the last line of the field's group. It fails and
 * leaves the text unchanged when the group itself is missing.
 */
#include "crash/logfile/log_fields.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace tessalo {
namespace {

TEST(LogFields, ValuesAreWrittenAsFieldLinesShowThem) {
  EXPECT_EQ(StoredFieldValueText("5A3C"), "5A3C");
  // Traced: ": " becomes ":_", "\n\n" gives an empty line shown as " .", and the lone "\r" also
  // breaks the line.
  EXPECT_EQ(StoredFieldValueText("a: b\n\nc\rd"), "a:_b\r\n .\r\n c\r\n d");
  EXPECT_EQ(FieldValueFromText("a:_b\r\n .\r\n c\r\n d"), "a: b\r\n\r\nc\r\nd");
}

TEST(LogFields, ReadsFieldsByNumber) {
  std::string report = SampleReport("5A3C", "1.4.0.7", "3");
  struct Case {
    const char* number;
    std::optional<std::string> value;
  } cases[] = {
      {"1.2", "Tessalo.exe"}, {"1.3", "1.4.0.7"},
      {"2.7", "5A3C"},        {"2.8", "3"},
      {"2.9", "New"},         {"2.6", "File access denied.\r\n second line:_with colon\r\n ."},
      {"2.2", std::nullopt},  // hidden
      {"2.10", std::nullopt}, {"9.1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ReadField(report, c.number), c.value);
  }
}

TEST(LogFields, SettingAFieldReplacesItsValueInPlace) {
  std::string report = SampleReport("5A3C", "1.4.0.7", "1");
  std::string expected = report;
  ASSERT_TRUE(WriteField(report, "2.8", "12", "Count"));
  // The expected text changes only these ten characters, which shows that nothing else in the
  // report moved.
  expected.replace(expected.find("Count  : 1"), 10, "Count  : 12");
  EXPECT_EQ(report, expected);

  ASSERT_TRUE(WriteField(report, "2.6", "one\ntwo: three", "Message"));
  EXPECT_EQ(ReadField(report, "2.6"), "one\r\n two:_three");
  // The continuation line is indented to the column where the first line's value starts.
  EXPECT_NE(report.find("  2.6 Message: one\r\n               two:_three\r\n  2.7 ID"),
            std::string::npos);
  EXPECT_EQ(ReadField(report, "2.7"), "5A3C");
}

// A hidden field gets its line after the last line of its group, padded like it.
TEST(LogFields, AHiddenFieldIsAddedAtTheEndOfItsGroup) {
  std::string report = SampleReport();
  ASSERT_TRUE(WriteField(report, "2.10", "checked", "Note"));
  EXPECT_NE(report.find("  2.9 Status : New\r\n  2.10 Note  : checked\r\n\r\nCall Stack"),
            std::string::npos)
      << report;
  EXPECT_EQ(ReadField(report, "2.10"), "checked");
  EXPECT_EQ(ReadField(report, "2.9"), "New");

  // An empty value: its line ends right after ": ".
  std::string emptyValue = "Faultlog 6.0.20\r\n\r\nA:\r\n---\r\n  1.7 ID: \r\n\r\n-\r\n|x|\r\n";
  ASSERT_TRUE(WriteField(emptyValue, "1.9", "v", "Nine"));
  ASSERT_TRUE(WriteField(emptyValue, "1.7", "7", "ID"));
  EXPECT_EQ(emptyValue,
            "Faultlog 6.0.20\r\n\r\nA:\r\n---\r\n  1.7 ID: 7\r\n  1.9 Nine: v\r\n\r\n-\r\n|x|\r\n");

  std::string noGroup = SampleReport();
  EXPECT_FALSE(WriteField(noGroup, "5.1", "PC", "Name"));
  EXPECT_EQ(noGroup, SampleReport());
}

}  // namespace
}  // namespace tessalo
