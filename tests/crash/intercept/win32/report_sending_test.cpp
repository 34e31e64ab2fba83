// A program that meets an error with SMTP sending configured: the report reaches the
// test server as a mail with BugReport.zip, which the check after this test opens with
// unzip on the build machine.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "crash/delivery/codecs/base64.h"
#include "delivery_peers.h"

namespace tessalo {
namespace {

// send_probe appends the marker to the subject "Report ", so each test finds its own mail among
// those stored at the server.
constexpr char kMarker[] = "[sent from the program]";

// Takes the body that follows the part header ending in filename="name" and a blank line, up to
// the next "\r\n--" boundary line. Line breaks are dropped so the base64 is one string. The result
// is empty when no part has that file name.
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

struct TSendRun {
  bool ended = false;
  // Starts at 99 so that a probe that never started does not read as a clean exit 0.
  DWORD exitCode = 99;
  std::string log;     // the whole log file
  std::string events;  // what a program sending in the background noted
};

// Concatenates every .flog file in the folder, byte for byte, in directory iteration order.
std::string WholeLog(const std::filesystem::path& folder) {
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".flog") {
      std::ifstream in(entry.path(), std::ios::binary);
      text.append(std::istreambuf_iterator<char>(in), {});
    }
  }
  return text;
}

// Runs the program; `user` answers its dialog while it runs.
TSendRun RunSendProbe(const std::string& marker, const std::string& extra,
                      const std::function<void(HANDLE)>& user = nullptr,
                      const std::string& peer = "plain") {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "send_probe";
  // The folder is emptied first, so the log and events.txt come from this run alone.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TSendRun run;
  // The argument order is probe path, log folder, the named test peer's port, quoted marker, and
  // then the extra words, which send_probe reads by position.
  std::string command = std::string("\"") + SEND_PROBE + "\" \"" + folder.string() + "\" " +
                        std::to_string(test::PeerPort(peer)) + " \"" + marker + "\" " + extra;
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return run;
  }
  if (user) {
    // The callback runs after the start and before the wait, so it can drive dialogs while the
    // probe is still running.
    user(process.hProcess);
  }
  run.ended = WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0;
  if (!run.ended) {
    TerminateProcess(process.hProcess, 3);
  }
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The log and the events are read only after the process has ended or been terminated.
  run.log = WholeLog(folder);
  std::ifstream events(folder / "events.txt", std::ios::binary);
  run.events.assign(std::istreambuf_iterator<char>(events), {});
  return run;
}

// The classic dialog of the program (the one with the e-mail field), once it is on screen.
HWND WaitForClassicDialog(HANDLE process) {
  struct TSearch {
    DWORD processId;
    HWND found;
  };
  // Up to 600 polls 100 ms apart, stopping early once the process has exited.
  for (int tries = 0; tries < 600 && WaitForSingleObject(process, 0) == WAIT_TIMEOUT; ++tries) {
    TSearch search{GetProcessId(process), nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto& search = *reinterpret_cast<TSearch*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == search.processId && IsWindowVisible(window) &&
              GetDlgItem(window, 111) != nullptr) {
            search.found = window;
            // Returning FALSE stops the enumeration at the first visible window of the process
            // that has a child with id 111.
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      return search.found;
    }
    Sleep(100);
  }
  return nullptr;
}

// Answers every message box of the process captioned `caption` with OK until the
// process ends; true when there was one.
bool AnswerMessageBoxes(HANDLE process, const char* caption) {
  struct TSearch {
    DWORD processId;
    const char* caption;
    bool seen;
  };
  TSearch search{GetProcessId(process), caption, false};
  // Up to 1200 passes of 100 ms each, which is about two minutes; the loop ends as soon as the
  // process exits.
  for (int tries = 0; tries < 1200 && WaitForSingleObject(process, 100) == WAIT_TIMEOUT; ++tries) {
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto& search = *reinterpret_cast<TSearch*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          char text[64] = {};
          GetWindowTextA(window, text, sizeof text);
          if (owner == search.processId && IsWindowVisible(window) &&
              std::string(text) == search.caption) {
            search.seen = true;
            // Every matching window gets OK on each pass, so boxes that appear one after another
            // are all answered.
            PostMessageA(window, WM_COMMAND, IDOK, 0);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
  }
  return search.seen;
}

TEST(ReportSending, BackgroundSendLetsTheProgramGoOnAndEndsTheHandlingAfterwards) {
  // A zero port fails the test before any probe is started.
  ASSERT_NE(test::PeerPort("rude"), 0);
  const struct {
    const char* what;
    const char* peer;
    const char* extra;
    DWORD exitCode;
    bool arrives;
    bool errorShown;  // the failure is told while the progress dialog is open
  } cases[] = {
      {"sent while the program goes on", "plain", "background", 0, true, false},
      {"a failed send still ends in the filter's action afterwards", "rude", "background terminate",
       1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The marker carries the peer name, so one case cannot find the other case's mail.
    const std::string marker = std::string("[background ") + c.peer + "]";
    bool errorShown = false;
    const TSendRun run = RunSendProbe(
        marker, c.extra,
        [&](HANDLE process) { errorShown = AnswerMessageBoxes(process, "Error."); }, c.peer);
    ASSERT_TRUE(run.ended) << "the program did not end";
    EXPECT_EQ(run.exitCode, c.exitCode);
    // The order of the two lines shows that the program went on before sending began and that
    // sending ended afterwards, even when the send fails.
    EXPECT_EQ(run.events, "went on before sending\nsending over\n");
    // The kept log holds the report whether or not the mail arrived.
    EXPECT_NE(run.log.find("File access denied"), std::string::npos) << "the report is kept";
    EXPECT_EQ(test::FindStoredMail(std::string("Subject: Report ") + marker).has_value(),
              c.arrives);
    EXPECT_EQ(errorShown, c.errorShown);
  }
}

TEST(ReportSending, ErrorReportArrivesBySmtpWithItsArchive) {
  ASSERT_NE(test::PeerPort("plain"), 0);
  const TSendRun run = RunSendProbe(kMarker, "");
  ASSERT_TRUE(run.ended) << "the program did not end";
  EXPECT_EQ(run.exitCode, 0u) << "the program goes on after the report";

  const auto mail = test::FindStoredMail(std::string("Subject: Report ") + kMarker);
  ASSERT_TRUE(mail.has_value()) << "no mail at the server";
  EXPECT_NE(mail->envelope.size(), 0u);
  const std::string archive = FromBase64(AttachmentBase64(mail->content, "BugReport.zip"));
  // More than 22 bytes are required, the size of an empty zip archive's end record alone; on
  // failure the start of the mail is printed.
  ASSERT_GT(archive.size(), 22u) << mail->content.substr(0, 2000);
  // The first four bytes are the zip local file header signature.
  EXPECT_EQ(archive.substr(0, 4), std::string("PK\x03\x04", 4));
  std::ofstream(ARRIVED_ZIP, std::ios::binary)
      .write(archive.data(), static_cast<std::streamsize>(archive.size()));
}

TEST(ReportSending, AddressTypedInTheClassicDialogIsInTheReportThatIsKeptAndSent) {
  constexpr char kDialogMarker[] = "[typed address]";
  constexpr char kAddress[] = "user@tessalo.test";
  bool answered = false;
  const TSendRun run = RunSendProbe(kDialogMarker, "classic", [&](HANDLE process) {
    HWND dialog = WaitForClassicDialog(process);
    if (dialog == nullptr) {
      return;
    }
    // SendMessageA returns only after the field holds the address, so the click posted next sees
    // the typed text.
    SendMessageA(GetDlgItem(dialog, 111), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kAddress));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1000)));
    answered = true;
  });
  // False means no dialog with the field appeared within the polls, or the process ended first.
  ASSERT_TRUE(answered) << "no classic dialog with the e-mail field";
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  // Finds the log line that starts with "  3.3 "; field + 2 skips the preceding CRLF, and the
  // substring runs to the next CRLF.
  const size_t field = run.log.find("\r\n  3.3 ");
  ASSERT_NE(field, std::string::npos) << run.log;
  const std::string line = run.log.substr(field + 2, run.log.find("\r\n", field + 2) - field - 2);
  EXPECT_NE(line.find(kAddress), std::string::npos) << line;
  EXPECT_TRUE(test::FindStoredMail(std::string("Subject: Report ") + kDialogMarker).has_value())
      << "the user chose to send";
}

}  // namespace
}  // namespace tessalo
