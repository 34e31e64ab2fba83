/*
 * Tests the text helpers of SMTP delivery: reading a reply's code, telling when a multi-line reply
 * has ended, finding EHLO extensions, and splitting recipient lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/delivery/recipient_list.h"
#include "crash/delivery/smtp_reply.h"

namespace tessalo {
namespace {

TEST(SmtpReply, CodeIsTheLeadingNumber) {
  EXPECT_EQ(ReplyCode("250 OK\r\n"), 250);
  EXPECT_EQ(ReplyCode("354 End data with <CR><LF>.<CR><LF>\r\n"), 354);
  EXPECT_EQ(ReplyCode("hello"), -1);
  EXPECT_EQ(ReplyCode(""), -1);
}

TEST(SmtpReply, ReplyIsCompleteOnlyAfterItsLastLine) {
  EXPECT_TRUE(IsCompleteReply("220 ready\r\n"));
  EXPECT_TRUE(IsCompleteReply("250-mx\r\n250-SIZE 100\r\n250 HELP\r\n"));
  // A dash after the code announces more lines, so the reply stays incomplete until a line with a
  // space after the code arrives.
  EXPECT_FALSE(IsCompleteReply("250-mx\r\n250-SIZE 100\r\n"));
  EXPECT_FALSE(IsCompleteReply("250 HEL"));
  EXPECT_FALSE(IsCompleteReply(""));
}

TEST(SmtpReply, ExtensionsAreReadFromEhloLines) {
  const char* reply = "250-mx.example.com\r\n250-starttls\r\n250-AUTH LOGIN PLAIN\r\n250 HELP\r\n";
  EXPECT_TRUE(OffersExtension(reply, "STARTTLS"));
  EXPECT_TRUE(OffersExtension(reply, "AUTH"));
  // LOGIN is only a parameter of AUTH and is not matched, while extension names match in any case,
  // as starttls shows.
  EXPECT_FALSE(OffersExtension(reply, "LOGIN"));
  EXPECT_FALSE(OffersExtension("250 mx.example.com STARTTLS\r\n", "STARTTLS"));
}

TEST(Recipients, SplitAtCommasAndSemicolonsTrimmed) {
  EXPECT_EQ(SplitRecipients(" a@example.com, b@example.com;"),
            (std::vector<std::string>{"a@example.com", "b@example.com"}));
  EXPECT_EQ(SplitRecipients(";; ,"), std::vector<std::string>{});
  EXPECT_EQ(DomainOf("jane@mail.example.com"), "mail.example.com");
}

}  // namespace
}  // namespace tessalo
