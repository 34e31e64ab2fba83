// Mail-client delivery: the stub MAPI DLL of the tests as the default mail client, and a
// capture program registered for mail links.
#include "crash/delivery/win32/mail_client_sender.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "delivery_peers.h"

namespace tessalo {
namespace {

using test::ReadFileBytes;

// Creates the key if needed and writes a string value whose size counts the closing NUL; a failed
// ASSERT ends only this helper, not the calling test.
void SetRegistryText(HKEY root, const std::string& path, const char* name,
                     const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// Reads a string value into a fixed buffer; a missing key or value, or one too long for the
// buffer, gives an empty string.
std::string RegistryText(HKEY root, const std::string& path, const char* name) {
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  return value;
}

// The default value of this key names the default mail client, and the subkey of that name holds
// DLLPath for its MAPI library.
constexpr char kMailClients[] = "Software\\Clients\\Mail";
// The open command registered for mail links, with %1 where the link goes.
constexpr char kMailtoCommand[] = "mailto\\shell\\open\\command";

class MailClientTest : public ::testing::Test {
 protected:
  // The prefix is shared with other tests: its mail client and mail-link program are put
  // back as they were.
  static void TearDownTestSuite() {
    // Restores the saved defaults; an empty saved value is written back as an empty string, not
    // deleted.
    SetRegistryText(HKEY_LOCAL_MACHINE, kMailClients, nullptr, savedClient_);
    SetRegistryText(HKEY_CLASSES_ROOT, kMailtoCommand, nullptr, savedMailto_);
  }

  // Saves the current defaults before changing them, then makes the test MAPI DLL the default mail
  // client and names, through an environment variable, the log file the tests read back.
  static void SetUpTestSuite() {
    savedClient_ = RegistryText(HKEY_LOCAL_MACHINE, kMailClients, nullptr);
    savedMailto_ = RegistryText(HKEY_CLASSES_ROOT, kMailtoCommand, nullptr);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "mail-client-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    // Two small files to attach; the other paths the tests name do not exist.
    std::ofstream(folder_ + "\\report.bin", std::ios::binary) << "zip bytes";
    std::ofstream(folder_ + "\\shot.png", std::ios::binary) << "png bytes";
    SetRegistryText(HKEY_LOCAL_MACHINE, kMailClients, nullptr, "TessaloStubMail");
    SetRegistryText(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\TessaloStubMail", "DLLPath",
                    STUB_MAPI_DLL);
    mapiLog_ = folder_ + "\\mapi.log";
    SetEnvironmentVariableA("TESSALO_STUB_MAPI_LOG", mapiLog_.c_str());
  }

  static std::string folder_;
  static std::string mapiLog_;
  static std::string savedClient_;
  static std::string savedMailto_;
};

std::string MailClientTest::folder_;
std::string MailClientTest::mapiLog_;
std::string MailClientTest::savedClient_;
std::string MailClientTest::savedMailto_;

TEST_F(MailClientTest, MapiClientGetsRecipientsTextsAndExistingFiles) {
  // This variable sets the answer of the MAPI library; 0 lets the send succeed.
  SetEnvironmentVariableA("TESSALO_STUB_MAPI_RESULT", "0");
  SetEnvironmentVariableA("TESSALO_BUILD", "b42");
  TMailClientRequest request;
  request.recipients = "a@example.com, b@example.com;";
  // The log expects the subject's line break as a space and %TESSALO_BUILD% expanded in both
  // texts.
  request.subject = "Crash\r\nin %TESSALO_BUILD%";
  request.body = "Body of %TESSALO_BUILD%\r\nsecond line";
  // The missing and empty paths are dropped, so only two files reach the client, each under its
  // display name.
  request.files = {{folder_ + "\\report.bin", "BugReport.zip"},
                   {folder_ + "\\missing.bin", "missing.bin"},
                   {"", "empty"},
                   {folder_ + "\\shot.png", "Screenshot.png"}};
  // The recipients are split at commas and semicolons and each is given an SMTP: address, as the
  // log shows.
  request.showDialog = true;
  TMailClientResult result = SendByMapi(request);
  ASSERT_TRUE(result.sent) << result.errorText;
  EXPECT_EQ(ReadFileBytes(mapiLog_),
            "logon flags=1\n"
            "send flags=9\n"
            "subject=Crash in b42\n"
            "note=Body of b42\r\nsecond line\n"
            "recipient=1|a@example.com|SMTP:a@example.com\n"
            "recipient=1|b@example.com|SMTP:b@example.com\n"
            "file=-1|" +
                folder_ +
                "\\report.bin|BugReport.zip\n"
                "file=-1|" +
                folder_ +
                "\\shot.png|Screenshot.png\n"
                "logoff session=5e55\n");
}

// Answer 1 counts as sent with no error text; the other answers fail with one fixed text.
TEST_F(MailClientTest, CancelledByTheUserCountsAsSentOtherFailuresDoNot) {
  struct Case {
    const char* answer;
    bool sent;
  };
  const Case cases[] = {{"1", true}, {"2", false}, {"26", false}};
  for (const Case& c : cases) {
    SetEnvironmentVariableA("TESSALO_STUB_MAPI_RESULT", c.answer);
    TMailClientRequest request;
    request.recipients = "a@example.com";
    TMailClientResult result = SendByMapi(request);
    EXPECT_EQ(result.sent, c.sent) << "answer " << c.answer;
    EXPECT_EQ(result.errorText, c.sent ? "" : "Cannot send the MAPI message.");
  }
}

TEST_F(MailClientTest, MailtoLinkReachesTheRegisteredProgram) {
  const std::string log = folder_ + "\\mailto.log";
  // Registers the capture program for mail links; it writes its whole command line to the log
  // named first.
  SetRegistryText(HKEY_CLASSES_ROOT, kMailtoCommand, nullptr,
                  std::string("\"") + CAPTURE_MAILTO_EXE + "\" \"" + log + "\" %1");
  TMailClientRequest request;
  request.recipients = "a@example.com;b@example.com";
  // Colon, space and percent are escaped while the high byte stays as it is.
  request.subject = "Crash: caf\xE9 50%";
  request.body = "Steps-1";
  // The extra text follows the body after three line breaks and keeps its own trailing line break;
  // recipients keep their semicolon.
  TMailClientResult result = SendByMailtoLink(request, "Report\r\n");
  ASSERT_TRUE(result.sent) << result.errorText;
  std::string commandLine = ReadFileBytes(log);
  EXPECT_NE(commandLine.find("\" mailto:a@example.com;b@example.com"
                             "?Subject=Crash%3A%20caf\xE9%2050%25"
                             "&Body=Steps-1%0D%0A%0D%0A%0D%0AReport%0D%0A"),
            std::string::npos)
      << commandLine;
}

}  // namespace
}  // namespace tessalo
