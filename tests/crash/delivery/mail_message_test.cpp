/*
 * Checks the pieces that make up a crash report mail and then a whole composed message. The pieces
 * are: date text with a whole-hour zone, header values stripped of control characters, the From
 * header and envelope sender, attachment types, base64 lines and dot stuffing. The composed
 * multipart message has its start and end compared exactly.
 */
#include "crash/delivery/mail_message.h"

#include <gtest/gtest.h>

#include <string>

#include "crash/delivery/codecs/base64.h"

namespace tessalo {
namespace {

TEST(MailDate, ZoneIsSignedWholeHoursWithTwoDigits) {
  struct Case {
    int offset;
    const char* text;
  };
  const Case cases[] = {{2, "Tue, 3 Mar 2026 09:05:07 +0200"},
                        {0, "Tue, 3 Mar 2026 09:05:07 +0000"},
                        {-5, "Tue, 3 Mar 2026 09:05:07 -0500"},
                        {11, "Tue, 3 Mar 2026 09:05:07 +1100"},
                        {-10, "Tue, 3 Mar 2026 09:05:07 -1000"}};
  for (const Case& c : cases) {
    // The fourth field is the weekday; 2 prints as Tue here, and 0 as Sun in SampleMessage.
    TMailDate date{2026, 3, 3, 2, 9, 5, 7, c.offset};
    EXPECT_EQ(MailDateText(date), c.text);
  }
}

TEST(MailHeaders, ControlCharactersCannotStartNewHeaderLines) {
  // Each run of control characters becomes one space, so CR LF cannot begin a new header line.
  EXPECT_EQ(HeaderValue("Crash\r\nBcc: everyone@example.com"), "Crash Bcc: everyone@example.com");
  EXPECT_EQ(HeaderValue("a\tb\x01\x02"), "a b ");
}

TEST(MailHeaders, FromGetsADisplayNameUnlessItHasOne) {
  EXPECT_EQ(FromHeaderOf("jane@example.com", "Jane Doe"), "\"Jane Doe\" <jane@example.com>");
  // An address that already has angle brackets or a quoted name is kept as given.
  EXPECT_EQ(FromHeaderOf("Reports <r@example.com>", "Jane Doe"), "Reports <r@example.com>");
  EXPECT_EQ(FromHeaderOf("\"Reports\" r@example.com", "Jane Doe"), "\"Reports\" r@example.com");
}

TEST(MailHeaders, EnvelopeSenderIsTheAddressAfterTheDisplayName) {
  EXPECT_EQ(EnvelopeSenderOf("\"Jane Doe\" <jane@example.com>"), "jane@example.com");
  EXPECT_EQ(EnvelopeSenderOf("jane@example.com"), "jane@example.com");
}

TEST(MailAttachments, PngTypeAnyCase) {
  EXPECT_EQ(AttachmentType("shot.PNG"), "image/png");
  EXPECT_EQ(AttachmentType("shot.png"), "image/png");
  EXPECT_EQ(AttachmentType("BugReport.zip"), "application/octet-stream");
  // Only a ".png" ending counts; a name that is just "png" has no extension.
  EXPECT_EQ(AttachmentType("png"), "application/octet-stream");
}

TEST(MailAttachments, Base64LinesOf80WithoutBreakAfterAShortLastLine) {
  // 120 bytes are exactly 160 characters: both lines are full and both end the line.
  std::string twoFull = Base64Lines(std::string(120, 'x'));
  ASSERT_EQ(twoFull.size(), 164u);
  EXPECT_EQ(twoFull.substr(80, 2), "\r\n");
  EXPECT_EQ(twoFull.substr(162), "\r\n");

  // 61 bytes make 21 groups, or 84 characters: a full 80-character line with its \r\n, then 4
  // characters with no line break after them.
  std::string shortLast = Base64Lines(std::string(61, 'x'));
  EXPECT_EQ(shortLast.size(), 84u + 2u);
  EXPECT_EQ(shortLast.find("\r\n"), 80u);
  EXPECT_NE(shortLast.back(), '\n');

  EXPECT_EQ(Base64Lines(""), "");
}

TEST(MailBody, LinesStartingWithADotAreDoubled) {
  EXPECT_EQ(DotStuffed(".\r\nrest"), "..\r\nrest");
  // Only dots at the start of the text or right after \r\n are doubled; the dot inside "b.c"
  // stays.
  EXPECT_EQ(DotStuffed("a\r\n.\r\n..x\r\nb.c"), "a\r\n..\r\n...x\r\nb.c");
  EXPECT_EQ(DotStuffed("no dots"), "no dots");
}

TMailMessage SampleMessage() {
  TMailMessage message;
  message.date = TMailDate{2026, 12, 13, 0, 6, 30, 0, 1};
  message.fromHeader = "\"Jane\" <jane@example.com>";
  message.subject = "Crash in Tessalo";
  message.recipient = "support@example.com";
  message.body = "First line\r\n.\r\nAfter a lone dot";
  message.messageId = "1234@tessalo.invalid";
  message.attachments = {{"BugReport.zip", std::string("PK\x03\x04\0\xFF", 6)},
                         {"Screenshot.png", std::string(120, '\x89')}};
  return message;
}

TEST(MailMessage, HeadersPartsAndEndAsTheReaderExpectsThem) {
  const std::string text = ComposeMailMessage(SampleMessage());
  // The body's lone dot line comes out as "..", and the six bytes of BugReport.zip encode to one
  // base64 line of eight characters.
  const std::string expectedStart =
      "Date: Sun, 13 Dec 2026 06:30:00 +0100\r\n"
      "From: \"Jane\" <jane@example.com>\r\n"
      "Subject: Crash in Tessalo\r\n"
      "To: <support@example.com>\r\n"
      "Content-Type: multipart/mixed; boundary=\"=_xcjvnxkbhvfkxzhfdbvzldjhfv\";\r\n"
      "MIME-Version: 1.0\r\n"
      "Message-ID: <1234@tessalo.invalid>\r\n"
      "\r\n"
      "This is a multi-part message in MIME format\r\n\r\n"
      "--=_xcjvnxkbhvfkxzhfdbvzldjhfv\r\n"
      "Content-Type: text/plain\r\n"
      "Content-Transfer-Encoding: 7bit\r\n\r\n"
      "First line\r\n..\r\nAfter a lone dot\r\n"
      "\r\n--=_xcjvnxkbhvfkxzhfdbvzldjhfv\r\n"
      "Content-Type: application/octet-stream;\r\n"
      "        name=\"BugReport.zip\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "Content-Disposition: attachment;\r\n"
      "        filename=\"BugReport.zip\"\r\n\r\n"
      "UEsDBAD/\r\n"
      "\r\n--=_xcjvnxkbhvfkxzhfdbvzldjhfv\r\n"
      "Content-Type: image/png;\r\n";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  const std::string expectedEnd = "\r\n\r\n--=_xcjvnxkbhvfkxzhfdbvzldjhfv--\r\n.";
  ASSERT_GT(text.size(), expectedEnd.size());
  // The message ends with the closing boundary and a lone dot, which marks the end of SMTP data,
  // with no line break after it.
  EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
  // The only line that is a lone "." is the last one.
  EXPECT_EQ(text.find("\r\n.\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tessalo
