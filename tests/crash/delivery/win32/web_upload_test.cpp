// HTTP, HTTPS and FTP uploads against Python servers on loopback (peers/delivery_peers.py).
#include "crash/delivery/win32/web_upload.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "crash/delivery/codecs/base64.h"
#include "delivery_peers.h"

namespace tessalo {
namespace {

using test::PeerPort;
using test::PeersFolder;
using test::ReadFileBytes;

// True for any file or folder at the path; the tests use it to prove that nothing was stored.
bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The suite fixture builds its files once, in a temp folder named after the process id, and calls
// test::TrustTestCa before any HTTPS upload runs.
class WebUploadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::TrustTestCa();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "web-upload-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    // The first 256 bytes hold every byte value once, NUL, CR and LF included, because 13 is odd;
    // for example i=20 gives 260 & 0xFF = 4.
    for (int i = 0; i < 5000; ++i) {
      archive_ += static_cast<char>((i * 13 + i / 256) & 0xFF);
    }
    archive_ += "\r\n--";  // looks like the start of a boundary line
    // The screenshot is the 8-byte PNG signature plus the first 700 archive bytes, 708 bytes in
    // all, so its content differs from the archive.
    shot_ = std::string("\x89PNG\r\n\x1A\n", 8) + archive_.substr(0, 700);
    // Each ofstream temporary is flushed and closed at the end of its statement, so both files are
    // complete before any test reads them.
    std::ofstream(folder_ + "\\report.bin", std::ios::binary) << archive_;
    std::ofstream(folder_ + "\\shot.png", std::ios::binary) << shot_;
  }

  // The middle entry names a file that is never created, so each upload must skip it without
  // failing; the second member of each pair is the name the server should record.
  static std::vector<TReportFile> Files() {
    return {{folder_ + "\\report.bin", "BugReport.zip"},
            {folder_ + "\\missing.bin", "missing.bin"},
            {folder_ + "\\shot.png", "Screenshot.png"}};
  }

  // These are the credentials the peers accept; tests change host or password afterwards to get
  // refusals.
  static TUploadTarget Target(const char* peer, const std::string& path) {
    TUploadTarget target;
    target.host = "localhost";
    target.port = PeerPort(peer);
    target.path = path;
    target.user = "reporter";
    target.password = "s3cret";
    return target;
  }

  static std::string folder_;
  static std::string archive_;
  static std::string shot_;
};

std::string WebUploadTest::folder_;
std::string WebUploadTest::archive_;
std::string WebUploadTest::shot_;

TEST_F(WebUploadTest, HttpAndHttpsUploadsArriveIntact) {
  for (bool secure : {false, true}) {
    const std::string marker = secure ? "https-upload" : "http-upload";
    std::vector<int> stages;
    uint64_t lastDone = 0, announced = 0;
    TWebUploadResult result = UploadByHttp(Target(secure ? "https" : "http", "/upload/"), secure,
                                           {{"marker", marker}, {"Version", "1.0 beta"}}, Files(),
                                           [&](int stage, uint64_t total, uint64_t done) {
                                             stages.push_back(stage);
                                             announced = total;
                                             lastDone = done;
                                           });
    ASSERT_EQ(result.result, 0) << marker << ": " << result.errorText;
    ASSERT_GE(stages.size(), 3u);
    EXPECT_EQ(stages[0], 0);
    EXPECT_EQ(stages[1], 1);
    EXPECT_EQ(stages.back(), 2);
    EXPECT_EQ(lastDone, announced);

    // The peer stores each upload under a folder named by its marker field, with one file per form
    // field, a .filename entry per file and the Authorization header it saw.
    const std::string stored = PeersFolder() + "\\http\\" + marker + "\\";
    EXPECT_EQ(ReadFileBytes(stored + "Version"), "1.0 beta");
    EXPECT_EQ(ReadFileBytes(stored + "fl_upload_file_0"), archive_) << marker;
    EXPECT_EQ(ReadFileBytes(stored + "fl_upload_file_0.filename"), "BugReport.zip");
    // Files keep their place in the list: the missing second one leaves a gap.
    EXPECT_FALSE(Exists(stored + "fl_upload_file_1"));
    EXPECT_EQ(ReadFileBytes(stored + "fl_upload_file_2"), shot_) << marker;
    EXPECT_EQ(ReadFileBytes(stored + "fl_upload_file_2.filename"), "Screenshot.png");
    EXPECT_EQ(ReadFileBytes(stored + "authorization"), "Basic " + Base64Text("reporter:s3cret"));
  }
}

// A 302 is not followed: it becomes the result, with the reason phrase as errorText.
TEST_F(WebUploadTest, RedirectIsAResultWithItsStatusText) {
  TWebUploadResult result =
      UploadByHttp(Target("http", "/moved/"), false, {{"marker", "moved"}}, Files(), nullptr);
  EXPECT_EQ(result.result, 302);
  EXPECT_EQ(result.errorText, "Found");
}

TEST_F(WebUploadTest, HttpsFailsWithoutATrustedCertificateForTheName) {
  struct Case {
    const char* what;
    const char* host;
    const char* peer;
  };
  // The first case uses a peer whose CA is not trusted; the second reaches the trusted peer by IP
  // address, a name its certificate does not cover.
  const Case cases[] = {
      {"signed by an unknown CA", "localhost", "untrusted_https"},
      {"issued for another name", "127.0.0.1", "https"},
  };
  for (const Case& c : cases) {
    const std::string marker = std::string("refused ") + c.peer + " " + c.host;
    TUploadTarget target = Target(c.peer, "/upload/");
    target.host = c.host;
    TWebUploadResult result = UploadByHttp(target, true, {{"marker", marker}}, Files(), nullptr);
    EXPECT_NE(result.result, 0) << c.what;
    EXPECT_FALSE(result.errorText.empty()) << c.what;
    // No marker folder on the peer shows the form was never delivered.
    EXPECT_FALSE(Exists(PeersFolder() + "\\http\\" + marker)) << c.what;
  }
}

TEST_F(WebUploadTest, FtpUploadsIntoTheFolderWithOrWithoutTrailingSlash) {
  // Both spellings must land in ftp\reports; each pass uploads under its own name ("reports" has 7
  // characters and gives a.zip, "reports/" gives b.zip), so the second pass cannot pass on the
  // first pass's file.
  for (const char* folder : {"reports", "reports/"}) {
    std::vector<TReportFile> files = {
        {folder_ + "\\report.bin", std::string(folder).size() == 7 ? "a.zip" : "b.zip"},
        {folder_ + "\\missing.bin", "missing.bin"}};
    TWebUploadResult result = UploadByFtp(Target("ftp", folder), files, nullptr);
    ASSERT_EQ(result.result, 0) << folder << ": " << result.errorText;
    EXPECT_EQ(ReadFileBytes(PeersFolder() + "\\ftp\\reports\\" + files[0].displayName), archive_)
        << folder;
    EXPECT_FALSE(Exists(PeersFolder() + "\\ftp\\reports\\missing.bin"));
  }
}

TEST_F(WebUploadTest, FtpRefusedLoginIsAnErrorWithTheServersWords) {
  TUploadTarget target = Target("ftp", "reports");
  target.password = "wrong";
  TWebUploadResult result = UploadByFtp(target, {{folder_ + "\\report.bin", "c.zip"}}, nullptr);
  EXPECT_NE(result.result, 0);
  // 530 is the FTP reply for a refused login, and the server's reply text must be carried into
  // errorText.
  EXPECT_NE(result.errorText.find("530"), std::string::npos) << result.errorText;
}

}  // namespace
}  // namespace tessalo
