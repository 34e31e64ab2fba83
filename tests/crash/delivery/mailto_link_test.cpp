/*
 * Checks the mailto helpers: which bytes MailtoEncode percent-escapes, how MailtoLink joins
 * recipients, subject and body, and how MailtoCommandLine puts a link into a registered command
 * template.
 */
#include "crash/delivery/mailto_link.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(MailtoLink, EncodesAllButLettersDigitsDashAndHighBytes) {
  EXPECT_EQ(MailtoEncode("a b"), "a%20b");
  // Underscore, dot and tilde are escaped as well, so only ASCII letters, digits and dash pass
  // through unchanged.
  EXPECT_EQ(MailtoEncode("Z-9_.~&=?%\r\n"), "Z-9%5F%2E%7E%26%3D%3F%25%0D%0A");
  EXPECT_EQ(MailtoEncode("caf\xE9 \xC3\xA9"), "caf\xE9%20\xC3\xA9");
  EXPECT_EQ(MailtoEncode(std::string("\0", 1)), "%00");
}

TEST(MailtoLink, LinkAndCommandLine) {
  std::string link = MailtoLink("a@example.com,b@example.com", "Crash 1", "x&y");
  EXPECT_EQ(link, "mailto:a@example.com,b@example.com?Subject=Crash%201&Body=x%26y");
  EXPECT_EQ(MailtoCommandLine("\"mail.exe\" -compose \"%1\" %1", "mailto:x"),
            "\"mail.exe\" -compose \"mailto:x\" mailto:x");
  // A template without %1 comes back unchanged, and the link is not appended.
  EXPECT_EQ(MailtoCommandLine("mail.exe", "mailto:x"), "mail.exe");
}

}  // namespace
}  // namespace tessalo
