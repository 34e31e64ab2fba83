// Each failure kind in a program of its own, under Wine, watched from outside: how the
// program ends, how many reports its log holds and which dialogs it showed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "probe_run.h"

namespace tessalo::testing {
namespace {

// Caption that every shown report dialog must carry. It is compared exactly, while the dialog body
// is only searched for a fragment.
constexpr char kCaption[] = "Tessalo - Error occurred";

// One row of the parameterised suite: kind and options go onto the probe's command line, and the
// other fields are what must be seen from outside afterwards.
struct FaultCase {
  const char* kind;
  const char* options;
  DWORD exitCode;  // 0: the program went on
  // Number of report blocks ReportsInLog must count in the fresh log; 0 where the fault is
  // filtered out or never reported.
  int reports;
  const char* dialogText;  // part of the dialog's text; null: no dialog at all
};

class CrashProbe : public ::testing::TestWithParam<FaultCase> {};

// The command line is kind, quoted log path, then options, e.g. throw "<log>"
// filter=EInOutError,0. A fresh log name per case keeps earlier runs' reports out of the count.
// The ended assertion stops the case before the exit code or dialogs of a hung run are read.
TEST_P(CrashProbe, EndsWithItsReportDialogAndAction) {
  const FaultCase& c = GetParam();
  const std::string log = FreshLogName(c.kind);
  const ProbeRun run = RunProbe(std::string(c.kind) + " \"" + log + "\" " + c.options);
  ASSERT_TRUE(run.ended) << c.kind << " did not end";
  EXPECT_EQ(run.exitCode, c.exitCode);
  std::string text;
  // text receives the log content so that a count mismatch prints what the log held.
  EXPECT_EQ(ReportsInLog(log, &text), c.reports) << text;
  if (c.dialogText == nullptr) {
    EXPECT_TRUE(run.dialogs.empty()) << run.dialogs.front().text;
  } else {
    // Exactly one dialog is required, so any extra window shown after the report dialog fails the
    // case.
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].caption, kCaption);
    EXPECT_NE(run.dialogs[0].text.find(c.dialogText), std::string::npos) << run.dialogs[0].text;
  }
}

// The filter rows show that a filtered throw gives no report, and that a filtered divide with
// dialog=0 still exits with 1 but gives no report and no dialog. dialog=0 alone keeps the report
// but shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Faults, CrashProbe,
    ::testing::Values(FaultCase{"throw", "", 0, 1, "File access denied"},
                      FaultCase{"av-main", "", 1, 1, "Access violation at address"},
                      FaultCase{"catch-all-fault", "", 1, 1, "Write of address 0000000000000000"},
                      FaultCase{"divide", "", 1, 1, "Integer divide by zero"},
                      FaultCase{"overflow", "", 1, 1, "Stack overflow"},
                      FaultCase{"uncaught", "", 1, 1, "File access denied"},
                      FaultCase{"terminate", "", 1, 1, "Terminate called"},
                      FaultCase{"twice", "", 0, 1, "File access denied"},
                      FaultCase{"abort", "", 0, 0, nullptr}, FaultCase{"naming", "", 0, 0, nullptr},
                      FaultCase{"throw", "filter=EInOutError,0", 0, 0, nullptr},
                      FaultCase{"divide", "filter=eintError,0 dialog=0", 1, 0, nullptr},
                      FaultCase{"throw", "dialog=0", 0, 1, nullptr}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
      // The same kind appears in several rows (throw three times), so the row index makes each
      // name unique; row 10, kind "throw" with options, gives "throw_with_options_10".
      std::string name = info.param.kind;
      name += std::string(info.param.options).empty() ? "" : "_with_options";
      name += "_" + std::to_string(info.index);
      // gtest accepts only letters, digits and underscores in names, so "av-main" becomes
      // "av_main_1". The unsigned char cast keeps isalnum from getting a negative value.
      for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      }
      return name;
    });

TEST(CrashProbe, WorkerThreadFaultIsHeadedByThatThreadWithItsCreationAndTheMainOne) {
  const std::string log = FreshLogName("worker");
  // dialog=0 keeps any dialog from blocking; exit code 0 shows the main thread carried on after
  // the worker's fault.
  const ProbeRun run = RunProbe("av-worker \"" + log + "\" dialog=0");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u) << "the faulting thread ends with 1, the program goes on";
  std::string text;
  ASSERT_EQ(ReportsInLog(log, &text), 1);
  const size_t exceptionThread = text.find("*Exception Thread: ID=");
  const size_t mainThread = text.find("; [Main]");
  ASSERT_NE(exceptionThread, std::string::npos) << text;
  ASSERT_NE(mainThread, std::string::npos) << text;
  // The faulting thread's header must come before the main thread's entry in the log.
  EXPECT_LT(exceptionThread, mainThread);
  EXPECT_NE(text.find("FaultingThread"), std::string::npos) << text;
  // Right after it, the stack of the main thread where it started the faulting one.
  const size_t creation = text.find("Calling Thread: ID=", exceptionThread);
  ASSERT_NE(creation, std::string::npos) << text;
  // Searched after the creation header, so the main function must appear in that creation stack,
  // not merely somewhere in the log.
  EXPECT_NE(text.find("|main ", creation), std::string::npos) << text;
  EXPECT_NE(text.find("Running Thread: ID=", creation), std::string::npos) << text;
}

TEST(CrashProbe, WaitingMainThreadHandlesItsMessagesOnlyOnceTheDialogHasPainted) {
  const std::string log = FreshLogName("pump");
  const ProbeRun run = RunProbe("pump-after-paint \"" + log + "\"");
  ASSERT_TRUE(run.ended);
  // The probe judges the order of events itself and reports it through its exit code; the message
  // lists the two failure codes.
  EXPECT_EQ(run.exitCode, 0u) << "5: a message was handled before the dialog painted; 6: never";
  EXPECT_EQ(ReportsInLog(log), 1);
}

TEST(CrashProbe, ThrowSiteLeadsTheStackOfAReportMadeAfterUnwinding) {
  const std::string log = FreshLogName("site");
  // With dialog=0 the report is written after the exception has unwound, yet the first row of the
  // probe's own module under the stack heading must still name the throwing function.
  const ProbeRun run = RunProbe("throw \"" + log + "\" dialog=0");
  ASSERT_TRUE(run.ended);
  std::string text;
  ASSERT_EQ(ReportsInLog(log, &text), 1);
  const size_t stack = text.find("Call Stack Information");
  ASSERT_NE(stack, std::string::npos);
  // The search starts at the stack heading so that module rows listed before it are skipped; the
  // substr takes only that row, up to its line end.
  const size_t firstRow = text.find("|crash_probe.exe|", stack);
  ASSERT_NE(firstRow, std::string::npos);
  EXPECT_NE(text.substr(firstRow, text.find('\n', firstRow) - firstRow).find("ThrowInOutError"),
            std::string::npos)
      << text.substr(stack);
  // The find is literal, so the spacing must match the report's column layout exactly.
  EXPECT_NE(text.find("2.5 Type          : EInOutError"), std::string::npos);
}

TEST(CrashProbe, SecondFaultInsideTheReporterEndsInTheInternalErrorPath) {
  const std::string diagnostic = ProbeFolder() + "\\crash_probe.log";
  // Deleted first so that any content read later can only come from this run.
  DeleteFileA(diagnostic.c_str());
  const std::string log = FreshLogName("second");
  const ProbeRun run = RunProbe("second-fault \"" + log + "\"");
  ASSERT_TRUE(run.ended) << "a fault inside the reporter must not hang the program";
  EXPECT_EQ(run.exitCode, 0u);
  // The reporter gave up before its log step; the framework's own message still came.
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_NE(run.dialogs[0].text.find("File access denied"), std::string::npos);
  std::ifstream file(diagnostic);
  std::stringstream content;
  // The file is read into one string, and each check is a plain substring search, so the order of
  // the fields in the file does not matter.
  content << file.rdbuf();
  EXPECT_NE(content.str().find("Version   : 6.0.20"), std::string::npos);
  EXPECT_NE(content.str().find("Section   : 13"), std::string::npos) << content.str();
  EXPECT_NE(content.str().find("LastExcept: EInOutError"), std::string::npos);
}

TEST(CrashProbe, UnsentReportKeepsItsArchiveBesideTheLogAndLeavesNoTemporaryFiles) {
  const std::string log = FreshLogName("send");
  const std::string folder = log.substr(0, log.find_last_of('\\') + 1);
  WIN32_FIND_DATAA found;
  // Deletes every archive left by earlier runs so that the search after the run finds only one
  // written now. The loop ends at once if nothing matched, or closes the handle when FindNextFileA
  // finds no more.
  for (HANDLE search = FindFirstFileA((folder + "BugReport__*.zip").c_str(), &found);
       search != INVALID_HANDLE_VALUE;) {
    DeleteFileA((folder + found.cFileName).c_str());
    if (!FindNextFileA(search, &found)) {
      FindClose(search);
      break;
    }
  }
  // No dialog: the report goes out at once, and the mail program cannot be reached.
  const ProbeRun run = RunProbe("throw \"" + log + "\" dialog=0 send");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(ReportsInLog(log), 1);
  // Only the first matching archive is checked; a size above 100 bytes rules out an empty file.
  HANDLE search = FindFirstFileA((folder + "BugReport__*.zip").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE) << "no archive kept in " << folder;
  FindClose(search);
  EXPECT_GT(found.nFileSizeLow, 100u) << found.cFileName;
  // No file may match probe_send_*__*.flog, and the plainly named BugReport.zip must not exist
  // either.
  EXPECT_EQ(FindFirstFileA((folder + "probe_send_*__*.flog").c_str(), &found), INVALID_HANDLE_VALUE)
      << "temporary report file left: " << found.cFileName;
  EXPECT_EQ(GetFileAttributesA((folder + "BugReport.zip").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(CrashProbe, EachFreezeOfTheMainThreadGivesOneReport) {
  const std::string log = FreshLogName("freeze");
  // Both the kind and the trailing option are freeze. The log must hold exactly two reports, and
  // the frozen-application type must appear exactly twice.
  const ProbeRun run = RunProbe("freeze \"" + log + "\" dialog=0 freeze");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  std::string text;
  ASSERT_EQ(ReportsInLog(log, &text), 2) << text;
  size_t frozen = 0;
  for (size_t at = text.find("EFrozenApplication"); at != std::string::npos;
       at = text.find("EFrozenApplication", at + 1)) {
    ++frozen;
  }
  EXPECT_EQ(frozen, 2u);
  EXPECT_NE(text.find("The application seems to be frozen."), std::string::npos);
}

TEST(CrashProbe, TenthExceptionWithinAMinuteRestartsWithTheSameCommandLine) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string marker = std::string(folder) + "probe_loop_starts.txt";
  // Deleted first so that only starts from this run are counted. Each start adds one line, and two
  // equal lines mean the restart used the same command line.
  DeleteFileA(marker.c_str());
  const std::string log = FreshLogName("loop");
  const ProbeRun run = RunProbe("loop \"" + log + "\" dialog=0 \"loop=" + marker + "\"");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 1u);
  std::vector<std::string> starts;
  // The second start comes after the run RunProbe waited for has ended, so the file is polled up
  // to 300 times at 100 ms (30 seconds) and reread whole each time until two lines appear.
  for (int i = 0; i < 300 && starts.size() < 2; ++i) {
    Sleep(100);
    starts.clear();
    std::ifstream file(marker);
    for (std::string line; std::getline(file, line);) {
      starts.push_back(line);
    }
  }
  ASSERT_EQ(starts.size(), 2u) << "the program did not come back";
  EXPECT_EQ(starts[0], starts[1]);
  // Exactly ten reports, one for each exception up to the tenth.
  EXPECT_EQ(ReportsInLog(log), 10);
}

TEST(CrashProbe, CaughtExceptionsAreReportedAsHandledOnceEachWithTheirThrowStack) {
  const std::string log = FreshLogName("handled");
  const ProbeRun run = RunProbe("handled \"" + log + "\" dialog=0 handled");
  ASSERT_TRUE(run.ended);
  // The exit code counts the handled-exception events: the repeated throw from one place
  // once, the rethrown one once where it was caught at last, the thread naming never.
  EXPECT_EQ(run.exitCode, 2u);
  std::string text;
  ASSERT_EQ(ReportsInLog(log, &text), 2) << text;
  // Both type lines must be present. The stack check then starts at the EInOutError report, so the
  // first module row found belongs to that report.
  const size_t inOut = text.find("2.5 Type          : EInOutError");
  const size_t range = text.find("2.5 Type          : std::out_of_range");
  ASSERT_NE(inOut, std::string::npos) << text;
  ASSERT_NE(range, std::string::npos) << text;
  // The handler has ended by now; the stack is the one of the throw.
  const size_t stack = text.find("Call Stack Information", inOut);
  const size_t firstRow = text.find("|crash_probe.exe|", stack);
  ASSERT_NE(firstRow, std::string::npos) << text;
  EXPECT_NE(text.substr(firstRow, text.find('\n', firstRow) - firstRow).find("ThrowInOutError"),
            std::string::npos)
      << text.substr(stack);
  // For std::out_of_range the check is only that ThrowRangeError appears somewhere after its type
  // line, not that it leads the stack.
  EXPECT_NE(text.find("ThrowRangeError", range), std::string::npos);
}

TEST(CrashProbe, CaughtExceptionsAreNotReportedWhenHandledReportsAreOff) {
  const std::string log = FreshLogName("not_handled");
  // Same probe kind as above, but without the trailing handled option.
  const ProbeRun run = RunProbe("handled \"" + log + "\" dialog=0");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(ReportsInLog(log), 0);
}

TEST(CrashProbe, RunTimeThreadIsListedWithItsCreationStackAndPriority) {
  const std::string log = FreshLogName("crt_thread");
  const ProbeRun run = RunProbe("crt-thread \"" + log + "\" dialog=0");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u) << "the faulting thread ends, the program goes on";
  std::string text;
  ASSERT_EQ(ReportsInLog(log, &text), 1);
  const size_t exceptionThread = text.find("*Exception Thread: ID=");
  ASSERT_NE(exceptionThread, std::string::npos) << text;
  // The priority the thread gave itself, read from the system.
  EXPECT_EQ(text.find("; Priority=-1;", exceptionThread), text.find("; Priority=", exceptionThread))
      << text.substr(exceptionThread, 200);
  const size_t creation = text.find("Calling Thread: ID=", exceptionThread);
  ASSERT_NE(creation, std::string::npos) << text;
  // As in the worker test, the main function must appear in the creation stack after the Calling
  // Thread header.
  EXPECT_NE(text.find("|main ", creation), std::string::npos) << text;
}

struct SuspensionCase {
  const char* kind;
  const char* flags;
  // Any other value is the probe's own sign that the watched thread did not stand still or did not
  // go on.
  DWORD exitCode;  // 0: the watched thread stood still during the report and went on after
};

class ThreadSuspension : public ::testing::TestWithParam<SuspensionCase> {};

TEST_P(ThreadSuspension, WatchedThreadStandsStillOnlyWhenTheOptionsSaySo) {
  const SuspensionCase& c = GetParam();
  const std::string log = FreshLogName(c.kind);
  const ProbeRun run = RunProbe(std::string(c.kind) + " \"" + log + "\" dialog=0 " + c.flags);
  // A thread left suspended would keep the program from ending, so the ended assertion catches a
  // missing resume.
  ASSERT_TRUE(run.ended) << "a thread was not resumed";
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(ReportsInLog(log), 1);
}

// Suspension depends on both the watched thread and the flag: for the main thread, suspend=other
// gives 0 while suspend=rtl does not; for a worker, suspend=rtl gives 0 while suspend=rtl-keep
// does not.
INSTANTIATE_TEST_SUITE_P(Options, ThreadSuspension,
                         ::testing::Values(SuspensionCase{"suspend-main", "suspend=other", 0},
                                           SuspensionCase{"suspend-main", "suspend=rtl", 6},
                                           SuspensionCase{"suspend-worker", "suspend=rtl", 0},
                                           SuspensionCase{"suspend-worker", "suspend=rtl-keep",
                                                          6}));

}  // namespace
}  // namespace tessalo::testing
