// A program that meets an error with SMTP sending configured: the report reaches the
// test server as a mail with BugReport.zip, which the check after this test opens with
// unzip on the build machine.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "crash/delivery/codecs/base64.h"
#include "delivery_peers.h"

namespace tessalo {
namespace {

constexpr char kMarker[] = "[sent from the program]";

std::string AttachmentBase64(const std::string& mail, const std::string& name) {
  const std::string start = "filename=\"" + name + "\"\r\n\r\n";
  size_t at = mail.find(start);
  if (at == std::string::npos) {
    return {};
  }
  at += start.size();
  const size_t end = mail.find("\r\n--", at);
  std::string text;
  for (; at < end; ++at) {
    if (mail[at] != '\r' && mail[at] != '\n') {
      text += mail[at];
    }
  }
  return text;
}

TEST(ReportSending, ErrorReportArrivesBySmtpWithItsArchive) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "send_probe";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const uint16_t port = test::PeerPort("plain");
  ASSERT_NE(port, 0);
  std::string command = std::string("\"") + SEND_PROBE + "\" \"" + folder.string() + "\" " +
                        std::to_string(port) + " \"" + kMarker + "\"";
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  const DWORD waited = WaitForSingleObject(process.hProcess, 120000);
  DWORD exitCode = 99;
  GetExitCodeProcess(process.hProcess, &exitCode);
  if (waited != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 3);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the program did not end";
  EXPECT_EQ(exitCode, 0u) << "the program goes on after the report";

  const auto mail = test::FindStoredMail(std::string("Subject: Report ") + kMarker);
  ASSERT_TRUE(mail.has_value()) << "no mail at the server";
  EXPECT_NE(mail->envelope.size(), 0u);
  const std::string archive = FromBase64(AttachmentBase64(mail->content, "BugReport.zip"));
  ASSERT_GT(archive.size(), 22u) << mail->content.substr(0, 2000);
  EXPECT_EQ(archive.substr(0, 4), std::string("PK\x03\x04", 4));
  std::ofstream(ARRIVED_ZIP, std::ios::binary)
      .write(archive.data(), static_cast<std::streamsize>(archive.size()));
}

}  // namespace
}  // namespace tessalo
