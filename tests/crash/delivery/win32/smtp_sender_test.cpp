// The SMTP sender against aiosmtpd and small peers on loopback (see peers/delivery_peers.py).
#include "crash/delivery/win32/smtp_sender.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "crash/delivery/codecs/base64.h"
#include "crash/delivery/win32/client_socket.h"
#include "crash/delivery/win32/mail_exchanger.h"
#include "crash/dialogs/win32/report_dialogs.h"
#include "delivery_peers.h"

namespace tessalo {
namespace {

using test::FindStoredMail;
using test::PeerPort;

// Records the text index of each progress step in order, so tests can compare the whole sequence.
class RecordedProgress : public TSendProgress {
 public:
  void Status(int textIndex) override { texts.push_back(textIndex); }
  std::vector<int> texts;
};

class SmtpSenderTest : public ::testing::Test {
 protected:
  // Trusts the test CA for the TLS peers, then writes a report archive and a screenshot into a
  // per-process temporary folder.
  static void SetUpTestSuite() {
    test::TrustTestCa();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "smtp-sender-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    // Every byte value, with line ends and a line that is a lone dot in the middle.
    std::string archive;
    // The archive covers many byte values, and a CRLF, dot, CRLF inserted at offset 500 would end
    // the DATA section early unless it is carried unchanged inside the attachment.
    for (int i = 0; i < 3000; ++i) {
      archive += static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    archive.insert(500, "\r\n.\r\n");
    report_ = {folder_ + "\\report.bin", archive};
    // The screenshot repeats part of the archive after a fixed header; its .PNG name must still
    // yield an image/png content type.
    screenshot_ = {folder_ + "\\shot.png",
                   std::string("\x89PNG\r\n\x1A\n", 8) + archive.substr(0, 90)};
    for (const auto& [path, bytes] : {report_, screenshot_}) {
      std::ofstream(path, std::ios::binary) << bytes;
    }
  }

  // The marker goes into the subject so that FindStoredMail can pick this message out among all
  // those the peer stored.
  static TSmtpSendRequest Request(const std::string& marker, const char* peer) {
    TSmtpSendRequest request;
    request.from = "reporter@example.com";
    request.server = "localhost";
    request.port = PeerPort(peer);
    request.recipients = "support@example.com";
    request.subject = "Crash " + marker;
    request.body = "Report " + marker;
    request.timeoutMs = 5000;
    return request;
  }

  static std::string folder_;
  static std::pair<std::string, std::string> report_;
  static std::pair<std::string, std::string> screenshot_;
};

std::string SmtpSenderTest::folder_;
std::pair<std::string, std::string> SmtpSenderTest::report_;
std::pair<std::string, std::string> SmtpSenderTest::screenshot_;

// The Base64 lines of the named attachment, as they arrived.
std::vector<std::string> AttachmentLines(const std::string& mail, const std::string& name) {
  // The lines run from the blank line after the filename header up to the next part boundary,
  // split at CRLF.
  std::string start = "filename=\"" + name + "\"\r\n\r\n";
  size_t from = mail.find(start);
  if (from == std::string::npos) {
    return {};
  }
  from += start.size();
  size_t to = mail.find("\r\n--=_xcjvnxkbhvfkxzhfdbvzldjhfv", from);
  std::vector<std::string> lines;
  for (size_t at = from; at < to;) {
    size_t end = std::min(mail.find("\r\n", at), to);
    lines.push_back(mail.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string Decoded(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
  }
  // The lines are joined first because decoding works on the whole Base64 text.
  return FromBase64(text);
}

TEST_F(SmtpSenderTest, MessageArrivesWithItsAttachmentsByteForByte) {
  TSmtpSendRequest request = Request("[attachments]", "plain");
  // Spaces and a trailing semicolon around the recipient must be trimmed away.
  request.recipients = " support@example.com ;";
  // A lone dot line and a line starting with two dots must arrive exactly as written.
  request.body = "Line one\r\n.\r\nthe rest after a lone dot\r\n..two dots";
  // A user makes the sender try AUTH LOGIN, which this server answers with 502.
  request.user = "reporter";
  request.password = "s3cret";
  request.files = {{report_.first, "BugReport.zip"},
                   {folder_ + "\\missing.txt", "missing.txt"},
                   {screenshot_.first, "Screenshot.PNG"}};
  RecordedProgress progress;
  TSmtpSendResult result = SendReportBySmtp(request, &progress);
  ASSERT_TRUE(result.sent) << result.errorText;
  // A server reached by name reports just these three steps; direct sending below adds 112 in
  // front.
  EXPECT_EQ(progress.texts, (std::vector<int>{114, 115, 116}));

  auto mail = FindStoredMail("Subject: Crash [attachments]\r\n");
  ASSERT_TRUE(mail);
  // The empty third entry shows that no user was signed in, since AUTH was refused.
  EXPECT_EQ(mail->envelope,
            (std::vector<std::string>{"reporter@example.com", "support@example.com", ""}));
  const std::string& text = mail->content;
  EXPECT_NE(text.find("\r\nTo: <support@example.com>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nFrom: \""), std::string::npos);
  EXPECT_NE(text.find("\" <reporter@example.com>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\nLine one\r\n.\r\nthe rest after a lone dot\r\n..two dots\r\n"),
            std::string::npos)
      << text.substr(0, 1200);
  // The missing file is skipped and leaves no trace in the message.
  EXPECT_EQ(text.find("missing.txt"), std::string::npos);
  EXPECT_NE(text.find("Content-Type: image/png;\r\n        name=\"Screenshot.PNG\""),
            std::string::npos);

  for (const auto& [name, bytes] : {std::pair{std::string("BugReport.zip"), report_.second},
                                    std::pair{std::string("Screenshot.PNG"), screenshot_.second}}) {
    std::vector<std::string> lines = AttachmentLines(text, name);
    ASSERT_FALSE(lines.empty()) << name;
    // Every Base64 line but the last holds exactly 80 characters.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      EXPECT_EQ(lines[i].size(), 80u) << name << " line " << i;
    }
    EXPECT_LE(lines.back().size(), 80u);
    EXPECT_EQ(Decoded(lines), bytes) << name;
  }
}

TEST_F(SmtpSenderTest, RefusedFirstRecipientDoesNotStopTheSecond) {
  TSmtpSendRequest request = Request("[two recipients]", "plain");
  // The peer refuses the first address with 550; the message still goes to the second, and the
  // refusal is kept in errorText.
  request.recipients = "refused@example.com, second@example.com";
  TSmtpSendResult result = SendReportBySmtp(request, nullptr);
  EXPECT_TRUE(result.sent);
  EXPECT_NE(result.errorText.find("550"), std::string::npos) << result.errorText;
  auto mail = FindStoredMail("Subject: Crash [two recipients]\r\n");
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->envelope[1], "second@example.com");
}

// On the secure peer the sender upgrades with STARTTLS before signing in, and the peer records the
// signed-in user last in the envelope.
TEST_F(SmtpSenderTest, StartTlsThenSignsIn) {
  TSmtpSendRequest request = Request("[starttls]", "secure");
  request.user = "reporter";
  request.password = "s3cret";
  TSmtpSendResult result = SendReportBySmtp(request, nullptr);
  ASSERT_TRUE(result.sent) << result.errorText;
  auto mail = FindStoredMail("Subject: Crash [starttls]\r\n");
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->envelope.back(), "reporter");
}

// A 535 refusal is reported with the credentials masked as *** and with neither of their Base64
// forms.
TEST_F(SmtpSenderTest, RefusedSignInShowsNoSecretInTheError) {
  TSmtpSendRequest request = Request("[wrong password]", "secure");
  request.user = "reporter";
  request.password = "wrong-password";
  TSmtpSendResult result = SendReportBySmtp(request, nullptr);
  EXPECT_FALSE(result.sent);
  EXPECT_NE(result.errorText.find("535"), std::string::npos) << result.errorText;
  EXPECT_NE(result.errorText.find("***"), std::string::npos) << result.errorText;
  EXPECT_EQ(result.errorText.find(Base64Text("reporter")), std::string::npos);
  EXPECT_EQ(result.errorText.find(Base64Text("wrong-password")), std::string::npos);
  EXPECT_FALSE(FindStoredMail("Subject: Crash [wrong password]\r\n"));
}

TEST_F(SmtpSenderTest, ServersThatCannotBeTrustedOrDoNotTalkFail) {
  struct Case {
    const char* peer;
    const char* expectedInError;
  };
  // Each failing peer must leave its own text: a certificate error, the server's 554 reply, or a
  // timeout.
  const Case cases[] = {
      {"untrusted", "not trusted"},
      {"rude", "554 5.3.2 Not accepting mail today"},
      {"silent", "Socket timeout."},
  };
  for (const Case& c : cases) {
    TSmtpSendRequest request = Request(std::string("[") + c.peer + "]", c.peer);
    request.user = "reporter";
    request.password = "s3cret";
    // A shorter timeout keeps the silent peer's case quick.
    request.timeoutMs = 1500;
    TSmtpSendResult result = SendReportBySmtp(request, nullptr);
    EXPECT_FALSE(result.sent) << c.peer;
    EXPECT_NE(result.errorText.find(c.expectedInError), std::string::npos)
        << c.peer << ": " << result.errorText;
  }
}

// Direct sending looks up the MX of the recipient's domain through the DNS servers given.
TEST_F(SmtpSenderTest, DirectSendFindsTheExchangerThroughDns) {
  const std::vector<TDnsServer> dns = {{"127.0.0.1", PeerPort("dns")}};
  EXPECT_EQ(ResolveMailExchanger("someone@example.org", 3000, dns), "localhost");
  try {
    // A domain without an MX record throws EFaultSocketError naming the domain.
    ResolveMailExchanger("someone@nomx.test", 300, dns);
    ADD_FAILURE() << "a domain without MX records resolved";
  } catch (const EFaultSocketError& error) {
    EXPECT_STREQ(error.what(), "Cannot resolve the \"nomx.test\" MX record.");
  }

  TSmtpSendRequest request = Request("[direct]", "plain");
  request.direct = true;
  // In direct mode the server and user are not used, and the exchanger found through DNS is
  // reached on directPort.
  request.server = "server.not.used";
  request.directPort = PeerPort("plain");
  request.dnsServers = dns;
  request.user = "not-used";
  RecordedProgress progress;
  TSmtpSendResult result = SendReportBySmtp(request, &progress);
  ASSERT_TRUE(result.sent) << result.errorText;
  // Direct sending adds step 112 before the three steps of a normal send.
  EXPECT_EQ(progress.texts, (std::vector<int>{112, 114, 115, 116}));
  EXPECT_TRUE(FindStoredMail("Subject: Crash [direct]\r\n"));
}

}  // namespace
}  // namespace tessalo
