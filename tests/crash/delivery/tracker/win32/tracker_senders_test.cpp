// The three tracker conversations against local pages that answer as each tracker's do
// (peers/tracker_pages.py): login with a session cookie, redirects, search, new issue
// with the report attached, counted updates, and the failures of each step.
#include "crash/delivery/tracker/win32/tracker_senders.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "delivery_peers.h"

namespace tessalo {
namespace {

using test::PeerPort;
using test::PeersFolder;
using test::ReadFileBytes;

// Pairs a tracker's name with its send function, so each test runs the same steps against all
// three trackers.
struct Tracker {
  const char* name;
  TTrackerResult (*send)(const TTrackerRequest&, const TTrackerProgress&);
};

// Each name is both the path the peer serves for that tracker and the folder where it stores that
// tracker's issues.
const Tracker kTrackers[] = {
    {"mantis", SendToMantis},
    {"bugzilla", SendToBugzilla},
    {"fogbugz", SendToFogBugz},
};

// The folders of the stored issues whose summaries contain the text.
std::vector<std::string> IssueFolders(const std::string& tracker, const std::string& text) {
  const std::string root = PeersFolder() + "\\tracker\\" + tracker + "\\";
  std::vector<std::string> folders;
  WIN32_FIND_DATAA found;
  // A missing folder, as before the first issue is filed, gives an empty list.
  HANDLE search = FindFirstFileA((root + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return folders;
  }
  do {
    std::string candidate = root + found.cFileName + "\\";
    // Each issue is a subfolder holding a summary file; entries starting with a dot, such as . and
    // .., are skipped.
    if (found.cFileName[0] != '.' &&
        ReadFileBytes(candidate + "summary").find(text) != std::string::npos) {
      folders.push_back(candidate);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return folders;
}

// Returns a folder only when exactly one issue matches, so a duplicate issue shows up as an empty
// path.
std::string IssueFolder(const std::string& tracker, const std::string& text) {
  std::vector<std::string> folders = IssueFolders(tracker, text);
  return folders.size() == 1 ? folders[0] : std::string();
}

class TrackerSendersTest : public ::testing::Test {
 protected:
  // Writes one 3000-byte archive used by every test, named by process id so separate runs don't
  // share it; content_ keeps its bytes to compare with what the tracker stored.
  static void SetUpTestSuite() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    attachment_ =
        std::string(temp) + "tracker-report-" + std::to_string(GetCurrentProcessId()) + ".zip";
    // The formula runs through many byte values, zero included, so the upload must carry binary
    // data unchanged.
    for (int i = 0; i < 3000; ++i) {
      content_ += static_cast<char>((i * 31 + i / 256) & 0xFF);
    }
    std::ofstream(attachment_, std::ios::binary) << content_;
  }
  // Archives left in the shared temporary folder would count among the reporter's kept
  // report archives there.
  static void TearDownTestSuite() { DeleteFileA(attachment_.c_str()); }

  // Builds the request every test starts from: this tracker's URL on the peer, credentials it
  // accepts and the shared attachment; tests change only the fields they vary.
  static TTrackerRequest Request(const Tracker& tracker, const std::string& reportId) {
    TTrackerRequest request;
    request.url =
        "http://localhost:" + std::to_string(PeerPort("trackers")) + "/" + tracker.name + "/";
    request.user = "reporter";
    request.password = "s3cret";
    request.project = "Tessalo";
    request.category = "Crashes";
    request.assignee = "developer";
    request.version = "2.5";
    request.exceptionClass = "EBoom";
    request.exceptionMessage = "Access violation at address 0000000000401000";
    request.reportId = reportId;
    request.attachment = attachment_;
    return request;
  }

  static std::string attachment_;
  static std::string content_;
};

std::string TrackerSendersTest::attachment_;
std::string TrackerSendersTest::content_;

TEST_F(TrackerSendersTest, NewIssueWithTheReportThenItsCountRises) {
  for (const Tracker& tracker : kTrackers) {
    TTrackerRequest request = Request(tracker, "NEW1");
    std::vector<int> stages;
    // The callback records every stage number reported during the send.
    TTrackerResult result = tracker.send(request, [&](int stage) { stages.push_back(stage); });
    ASSERT_EQ(result.code, trSent)
        << tracker.name << ": " << result.httpStatus << " " << result.statusText;
    const std::string folder = IssueFolder(tracker.name, "EBoom (NEW1)");
    ASSERT_FALSE(folder.empty()) << tracker.name;
    EXPECT_EQ(ReadFileBytes(folder + "summary"), "[v2.5 - 1]: EBoom (NEW1)") << tracker.name;
    EXPECT_EQ(ReadFileBytes(folder + "file"), content_) << tracker.name;
    EXPECT_NE(std::find(stages.begin(), stages.end(), 2), stages.end());

    // A second send with another version finds the issue through its report id and raises its
    // count instead of filing anew; the title keeps the first filing's version.
    request.version = "2.6";
    // A null progress callback must be accepted.
    result = tracker.send(request, nullptr);
    ASSERT_EQ(result.code, trSent) << tracker.name << ": " << result.statusText;
    EXPECT_EQ(ReadFileBytes(folder + "summary"), "[v2.5 - 2]: EBoom (NEW1)") << tracker.name;
  }
}

// FULL1 and DONE1 must already be stored by the peer, since the summaries checked below carry
// version 1.0 while the requests carry 2.5.
TEST_F(TrackerSendersTest, FullCountResolvedIssueAndFailedSteps) {
  for (const Tracker& tracker : kTrackers) {
    struct Case {
      const char* what;
      const char* exceptionClass;
      const char* reportId;
      const char* password;
      const char* project;
      int code;  // -1: this tracker has no such failure
    };
    // An issue already at 9999 still counts as sent but keeps its title, a resolved issue yields
    // trResolved, and neither is filed again.
    const Case cases[] = {
        {"count at 9999", "EFull", "FULL1", "s3cret", "Tessalo", trSent},
        {"resolved issue", "EDone", "DONE1", "s3cret", "Tessalo", trResolved},
        {"wrong password", "EBoom", "NEW2", "wrong", "Tessalo", trLoginFailed},
        // FogBugz files an issue of an unknown project in its default one.
        {"unknown project", "EBoom", "NEW3", "s3cret", "Elsewhere",
         std::string(tracker.name) == "fogbugz" ? -1 : trProjectNotFound},
    };
    for (const Case& c : cases) {
      // A code of -1 skips a failure this tracker cannot produce.
      if (c.code < 0) {
        continue;
      }
      TTrackerRequest request = Request(tracker, c.reportId);
      request.exceptionClass = c.exceptionClass;
      request.password = c.password;
      request.project = c.project;
      TTrackerResult result = tracker.send(request, nullptr);
      EXPECT_EQ(result.code, c.code) << tracker.name << ", " << c.what << ": " << result.httpStatus
                                     << " " << result.statusText;
    }
    EXPECT_EQ(ReadFileBytes(IssueFolder(tracker.name, "(FULL1)") + "summary"),
              "[v1.0 - 9999]: EFull (FULL1)");
    EXPECT_EQ(ReadFileBytes(IssueFolder(tracker.name, "(DONE1)") + "summary"),
              "[v1.0 - 3]: EDone (DONE1)");
    // Neither was filed again as a new issue.
    EXPECT_EQ(IssueFolders(tracker.name, "(FULL1)").size(), 1u);
    EXPECT_EQ(IssueFolders(tracker.name, "(DONE1)").size(), 1u);
    // A failed login or an unknown project must leave no issue behind.
    EXPECT_TRUE(IssueFolder(tracker.name, "(NEW2)").empty());
    EXPECT_TRUE(IssueFolder(tracker.name, "(NEW3)").empty());
  }
}

// Over HTTPS the send succeeds once the test CA is trusted; against the untrusted peer it fails
// and files nothing.
TEST_F(TrackerSendersTest, HttpsConversationNeedsATrustedCertificate) {
  // Adds the peers' CA to the machine's root store, which stays changed for the tests that follow
  // in this process.
  test::TrustTestCa();
  const Tracker& mantis = kTrackers[0];
  TTrackerRequest request = Request(mantis, "HTTPS1");
  request.url = "https://localhost:" + std::to_string(PeerPort("trackers_https")) + "/mantis/";
  TTrackerResult result = mantis.send(request, nullptr);
  EXPECT_EQ(result.code, trSent) << result.httpStatus << " " << result.statusText;
  EXPECT_FALSE(IssueFolder("mantis", "(HTTPS1)").empty());

  request = Request(mantis, "HTTPS2");
  request.url = "https://localhost:" + std::to_string(PeerPort("trackers_untrusted")) + "/mantis/";
  result = mantis.send(request, nullptr);
  // A refused certificate surfaces as a login failure, the first step of the conversation, with a
  // non-empty explanation.
  EXPECT_EQ(result.code, trLoginFailed);
  EXPECT_FALSE(result.statusText.empty());
  EXPECT_TRUE(IssueFolders("mantis", "(HTTPS2)").empty());
}

}  // namespace
}  // namespace tessalo
