// Leak detection together with the reporter, under Wine: what a program with both writes
// into its log for each kind of memory error.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/handles.h"

namespace tessalo {
namespace {

// The code starts at 99, a value none of the tests expect, so a probe that never started fails
// every exit-code check.
struct TRun {
  DWORD exitCode = 99;
  std::string log;
};

TRun RunProbe(const std::string& mode) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("reported_leak_" + mode);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path log = folder / "probe.flog";
  // Only LEAK_LOG is set. This probe writes no output file of its own, and its findings are read
  // from the log alone.
  SetEnvironmentVariableA("LEAK_LOG", log.string().c_str());
  std::string command = "\"" REPORTED_LEAK_PROBE "\" " + mode;
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  TRun run;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start the probe: " << GetLastError();
    return run;
  }
  const UniqueHandle processHandle(process.hProcess);
  const UniqueHandle threadHandle(process.hThread);
  // A probe still running after 60 seconds is killed with code 98, so the test fails instead of
  // hanging.
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 98);
    ADD_FAILURE() << mode << " did not end";
  }
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  // If no log was written, the read yields an empty string.
  std::ifstream in(log, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.log = text.str();
  return run;
}

TEST(ReportedLeaks, MemoryErrorsFromDeleteAreReportedByClassAndTextAndEndTheProgram) {
  struct TCase {
    const char* mode;
    const char* className;
    const char* text;
  };
  for (const TCase& c : {TCase{"twice", "EMultiFree", "Multi Free memory leak."},
                         TCase{"overrun", "EMemoryOverrun", "Memory Overrun leak."}}) {
    SCOPED_TRACE(c.mode);
    const TRun run = RunProbe(c.mode);
    // Code 1 is the exit that the tests expect from a program ended through std::terminate with
    // the reporter installed.
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.log.find(c.className), std::string::npos) << run.log;
    EXPECT_NE(run.log.find(c.text), std::string::npos) << run.log;
  }
}

TEST(ReportedLeaks, LeakAtTheEndIsReportedAfterTheProgramsReporterHasGone) {
  const TRun run = RunProbe("leak");
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_NE(run.log.find("EMemoryLeak"), std::string::npos) << run.log;
  // The program's own leak alone, at its place in main: nothing the reporter keeps.
  EXPECT_EQ(run.log.find("Memory Leak: Type="), run.log.rfind("Memory Leak: Type=")) << run.log;
  // The first row naming the probe's source file must carry main as its routine, the place where
  // "leak" mode allocates the kept block.
  const size_t row = run.log.find("|reported_leak_probe.cpp|");
  ASSERT_NE(row, std::string::npos) << run.log;
  const size_t lineEnd = run.log.find('\n', row);
  EXPECT_NE(run.log.substr(row, lineEnd - row).find("|main "), std::string::npos) << run.log;
}

TEST(ReportedLeaks, ProgramWithoutLeaksGetsNoReportThoughTheReporterKeptItsState) {
  const TRun run = RunProbe("none");
  EXPECT_EQ(run.exitCode, 0u);
  // "none" allocates and frees the same block, so only the reporter's own state could still be
  // live at the end.
  EXPECT_EQ(run.log.find("EMemoryLeak"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace tessalo
