/*
 * Checks the email helpers. TrimmedEmail strips surrounding blanks and line breaks, and CheckEmail
 * then sorts the result into empty, accepted or invalid. WithReportEmail rewrites only the value
 * on the report's "3.3 Email" line.
 */
#include "crash/dialogs/email_field.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(CheckEmail, NeedsBothAnAtSignAndADot) {
  struct Case {
    const char* typed;
    TEmailCheck expected;
  } cases[] = {
      {"", TEmailCheck::Empty},
      {"   ", TEmailCheck::Empty},
      {"me@example.com", TEmailCheck::Accepted},
      {"  me@example.com \r\n", TEmailCheck::Accepted},
      {"me@example", TEmailCheck::Invalid},
      {"me.example.com", TEmailCheck::Invalid},
      {"someone", TEmailCheck::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case goes through TrimmedEmail first, so text of blanks only reaches CheckEmail as
    // empty. An address needs both an at sign and a dot.
    EXPECT_EQ(CheckEmail(TrimmedEmail(c.typed)), c.expected);
  }
  EXPECT_EQ(TrimmedEmail("  me@example.com \r\n"), "me@example.com");
}

TEST(WithReportEmail, ReplacesOnlyTheValueOfTheUserEmailField) {
  std::string report =
      "User:\r\n-----\r\n  3.1 ID: joe\r\n  3.3 Email: old@x.org\r\n  3.4 Company: A: B\r\n"
      "  13.3 Email: other\r\n";
  // The "13.3 Email" line and the extra colon in "A: B" stay as they are. Only the text after "3.3
  // Email: " changes, up to its line break.
  EXPECT_EQ(WithReportEmail(report, "new@example.com"),
            "User:\r\n-----\r\n  3.1 ID: joe\r\n  3.3 Email: new@example.com\r\n"
            "  3.4 Company: A: B\r\n  13.3 Email: other\r\n");
}

TEST(WithReportEmail, EmptyValueAtTheEndOfTheTextIsFilled) {
  EXPECT_EQ(WithReportEmail("Faultlog\r\n  3.3 Email: ", "a@b.c"),
            "Faultlog\r\n  3.3 Email: a@b.c");
}

TEST(WithReportEmail, ReportWithoutTheFieldStaysAsItIs) {
  // The only Email line here opens the text with no line break before it, so it is not matched and
  // the report comes back unchanged.
  std::string report = "  3.3 Email: first line has no break before it\r\n  3.4 Company: x";
  EXPECT_EQ(WithReportEmail(report, "a@b.c"), report);
  EXPECT_EQ(WithReportEmail("", "a@b.c"), "");
}

}  // namespace
}  // namespace tessalo
