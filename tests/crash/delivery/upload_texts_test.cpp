/*
 * Tests the texts built for HTTP and FTP report uploads: the multipart boundary from an injected
 * random generator, the multipart body layout, FTP remote names, splitting an upload address, and
 * the error texts for Internet and delivery failures.
 */
#include "crash/delivery/upload_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessalo {
namespace {

// The generator is called three times with limit 65535, and each result is written as four
// upper-case hex digits after a run of dashes: 0xABC becomes 0ABC and 0 becomes 0000.
TEST(UploadTexts, BoundaryIsThreeHexNumbersFromTheGenerator) {
  std::vector<uint32_t> limits;
  uint32_t next = 0;
  const uint32_t values[] = {0xABC, 0, 0xFFFE};
  std::string boundary = MultipartBoundary([&](uint32_t limit) {
    limits.push_back(limit);
    return values[next++];
  });
  EXPECT_EQ(boundary, "---------------------------0ABC0000FFFE");
  EXPECT_EQ(limits, (std::vector<uint32_t>{65535, 65535, 65535}));
}

// Each part ends with CRLF before the next boundary, file bytes go in unchanged even with a NUL or
// CRLF inside, and the body ends with the boundary followed by two dashes.
TEST(UploadTexts, MultipartBodyHasFieldsThenFilesThenTheEnd) {
  std::string body = MultipartBody("XX", {{"Version", "1.0"}},
                                   {{"fl_upload_file_0", "BugReport.zip", std::string("P\0K", 3)},
                                    {"fl_upload_file_1", "shot.png", "\r\n"}});
  EXPECT_EQ(body,
            "--XX\r\nContent-Disposition: form-data; name=\"Version\";\r\n\r\n1.0\r\n"
            "--XX\r\nContent-Disposition: form-data; name=\"fl_upload_file_0\"; "
            "filename=\"BugReport.zip\";\r\nContent-Type: application/octet-stream\r\n\r\n" +
                std::string("P\0K", 3) +
                "\r\n"
                "--XX\r\nContent-Disposition: form-data; name=\"fl_upload_file_1\"; "
                "filename=\"shot.png\";\r\nContent-Type: application/octet-stream\r\n\r\n\r\n\r\n"
                "--XX--\r\n");
}

TEST(UploadTexts, FtpRemoteNameHasOneSlashBetweenFolderAndName) {
  struct Case {
    const char* folder;
    const char* displayName;
    const char* remote;
  };
  // A trailing slash on the folder is not doubled, an empty folder gives the bare name, and only
  // the last part of a Windows path is used.
  const Case cases[] = {
      {"reports", "BugReport.zip", "reports/BugReport.zip"},
      {"reports/", "BugReport.zip", "reports/BugReport.zip"},
      {"", "BugReport.zip", "BugReport.zip"},
      {"/in/", "C:\\Temp\\BugReport.zip", "/in/BugReport.zip"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FtpRemoteName(c.folder, c.displayName), c.remote) << c.folder;
  }
}

TEST(UploadTexts, UploadAddressSplitsIntoProtocolHostAndFolder) {
  // Surrounding spaces are trimmed and the path gains a trailing slash; an address without a
  // scheme gives an empty protocol and the root path.
  TUploadAddress address = SplitUploadAddress("  https://reports.example.com/in/crash ");
  EXPECT_EQ(address.protocol, "https");
  EXPECT_EQ(address.host, "reports.example.com");
  EXPECT_EQ(address.path, "/in/crash/");
  address = SplitUploadAddress("ftp.example.com");
  EXPECT_EQ(address.protocol, "");
  EXPECT_EQ(address.host, "ftp.example.com");
  EXPECT_EQ(address.path, "/");
}

TEST(UploadTexts, InternetErrorsAreDescribedWithTheirCode) {
  EXPECT_EQ(InternetErrorDescription(12002), "12002 The request has timed out.");
  EXPECT_EQ(InternetErrorDescription(12007), "12007 The server name could not be resolved.");
  EXPECT_EQ(InternetErrorDescription(12029), "12029 The attempt to connect to the server failed.");
  EXPECT_EQ(InternetErrorDescription(12112), "12112 Passive mode is not available on the server.");
  // A code without a known description gives an empty string, not the bare number.
  EXPECT_EQ(InternetErrorDescription(12001), "");
}

TEST(UploadTexts, FailedUploadsAreNamedByProtocolAndResult) {
  // For -1 the given status text is ignored in favour of the library message, and an empty status
  // text leaves off the parentheses.
  EXPECT_EQ(WebDeliveryErrorText("HTTP", -1, "ignored"),
            "HTTP error code: -1 - Cannot find the \"wininet.dll\" library.");
  EXPECT_EQ(WebDeliveryErrorText("HTTPS", 302, "Found"), "HTTPS error code: 302 (Found)");
  EXPECT_EQ(WebDeliveryErrorText("FTP", 12014, ""), "FTP error code: 12014");
}

}  // namespace
}  // namespace tessalo
