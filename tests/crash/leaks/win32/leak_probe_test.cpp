// Leak detection in a real program under Wine: leak_probe misbehaves as asked, and what
// it reports is checked here, the call stacks against the lines that addr2line reads
// from the probe's unstripped copy (a reference made at build time).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "crash/debuginfo/embedded/win32/fldata_resource.h"
#include "crash/leaks/leak_switches.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

// The routine and source line that addr2line gave for one address of the probe.
struct TReferenceLine {
  std::string function;
  int line = 0;
};

// Each reference line holds four tab-separated fields: a hex offset from the image base, the
// function, the file and the line. The file field is read but not kept. Keying the map by offset
// lets a reported address minus the run's base find its entry. If the file cannot be opened, the
// map is empty.
std::map<uint64_t, TReferenceLine> ReadReference() {
  std::map<uint64_t, TReferenceLine> lines;
  std::ifstream in(TESSALO_LEAK_PROBE_REFERENCE);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    std::string rva, function, file, line;
    std::getline(fields, rva, '\t');
    std::getline(fields, function, '\t');
    std::getline(fields, file, '\t');
    std::getline(fields, line, '\t');
    lines[std::stoull(rva, nullptr, 16)] = {function, std::stoi(line)};
  }
  return lines;
}

// Reads the file's bytes whole. For a file that does not exist, the result is an empty string,
// which the tests treat as "no log written".
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// base stays 0 when the output holds no "base" line.
struct TProbeRun {
  DWORD exitCode = 0;
  std::string log;     // the log file, empty when none was written
  std::string output;  // what the probe said of itself
  uint64_t base = 0;
};

// Each mode gets its own folder, wiped first so that a log from an earlier run cannot be mistaken
// for this one's. The variables set here reach the probe because CreateProcessA is given no
// environment of its own and so inherits this process's.
TProbeRun RunProbe(const std::string& mode) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("leak_probe_" + mode);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path log = folder / "probe.flog";
  const std::filesystem::path output = folder / "probe.txt";
  SetEnvironmentVariableA("LEAK_LOG", log.string().c_str());
  SetEnvironmentVariableA("LEAK_OUT", output.string().c_str());

  std::string command = "\"" TESSALO_LEAK_PROBE "\" " + mode;
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  TProbeRun run;
  // CreateProcessA may write into its command-line buffer, so the call gets the string's writable
  // data rather than a literal.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start the probe: " << GetLastError();
    return run;
  }
  const UniqueHandle processHandle(process.hProcess);
  const UniqueHandle threadHandle(process.hThread);
  WaitForSingleObject(process.hProcess, 60000);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  run.log = ReadWhole(log);
  run.output = ReadWhole(output);
  std::smatch base;
  // Matches the lowercase hex that the probe prints with %llx.
  if (std::regex_search(run.output, base, std::regex("base ([0-9a-f]+)"))) {
    run.base = std::stoull(base[1].str(), nullptr, 16);
  }
  return run;
}

// One row of a call stack table in the log: address, module, routine and source line.
struct TRow {
  uint64_t address = 0;
  std::string module;
  std::string routine;
  int line = 0;
};

// The rows of the call stack table under the heading that starts with `heading`.
std::vector<TRow> RowsUnder(const std::string& report, const std::string& heading) {
  std::vector<TRow> rows;
  std::istringstream lines(report);
  std::string line;
  bool inside = false;
  const std::regex row(
      R"(^\|([0-9A-F]{16})\|([^|]*)\|[^|]*\|[^|]*\|([^|]*)\|\s*(\d*)(\[\d+\])?\s*\|)");
  while (std::getline(lines, line)) {
    if (line.rfind("|" + heading, 0) == 0) {
      inside = true;
      continue;
    }
    if (inside && line.rfind("|+", 0) == 0) {
      break;
    }
    std::smatch cells;
    if (inside && std::regex_search(line, cells, row)) {
      // Removes trailing spaces only. A cell of nothing but spaces becomes empty, because npos + 1
      // wraps to 0.
      auto trim = [](std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
      };
      rows.push_back({std::stoull(cells[1].str(), nullptr, 16), trim(cells[2].str()),
                      trim(cells[3].str()),
                      cells[4].str().empty() ? 0 : std::stoi(cells[4].str())});
    }
  }
  return rows;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one character past each hit, so overlapping occurrences are counted too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The rows of the probe itself are the allocation in `routine` and its call from main,
// nothing left over from earlier calls, each with the routine and line that addr2line
// gives for its address.
void ExpectAllocationStack(const TProbeRun& run, const std::string& heading,
                           const std::string& routine) {
  // The reference is static, so it is read once and shared by every test that checks a stack.
  static const std::map<uint64_t, TReferenceLine> reference = ReadReference();
  const std::vector<TRow> rows = RowsUnder(run.log, heading);
  ASSERT_FALSE(rows.empty()) << run.log;
  std::vector<std::string> routines;
  for (const TRow& row : rows) {
    // Only frames inside the probe's own image are compared. Frames from the runtime or from
    // detection itself can come and go without failing the check.
    if (row.module == "leak_probe.exe") {
      routines.push_back(row.routine);
    }
  }
  EXPECT_EQ(routines, (std::vector<std::string>{routine, "main"})) << run.log;
  int checked = 0;
  for (const TRow& row : rows) {
    // A reported address minus the run's load address gives the offset used as the reference's
    // key. Frames that addr2line was not asked about are skipped, but at least one must be
    // checked.
    auto found = reference.find(row.address - run.base);
    if (found == reference.end()) {
      continue;
    }
    ++checked;
    EXPECT_EQ(row.routine, found->second.function) << std::hex << row.address;
    EXPECT_EQ(row.line, found->second.line) << row.routine << " at " << std::hex << row.address;
  }
  EXPECT_GT(checked, 0) << "no row lies in the routines addr2line was asked about\n" << run.log;
}

TEST(LeakProbeTest, TwoBuffersLeakedAtOnePlaceAreOneLeakCountedTwice) {
  const TProbeRun run = RunProbe("buffers");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_NE(run.output.find("detection on"), std::string::npos) << run.output;
  EXPECT_NE(run.log.find("Memory Leak: Total size=128 - Count=2."), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("EMemoryLeak"), std::string::npos) << run.log;
  const std::string heading = "+Memory Leak: Type=Data; Total size=128; Count=2";
  // A single "|+Memory Leak:" heading shows that the two buffers were grouped into one leak rather
  // than reported twice.
  EXPECT_EQ(CountOf(run.log, "|+Memory Leak:"), 1) << run.log;
  ExpectAllocationStack(run, heading, "LeakTwoBuffers");
}

TEST(LeakProbeTest, AnObjectThatOwnsALeakedListIsOneLeakOfTheirTotalSize) {
  const TProbeRun run = RunProbe("owner");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  // TOwner and TList: a virtual table pointer and a pointer each; the list's 8 ints.
  const std::string heading = "+Memory Leak: Type=TOwner; Total size=64; Count=1";
  EXPECT_NE(run.log.find(heading), std::string::npos) << run.log;
  EXPECT_EQ(CountOf(run.log, "|+Memory Leak:"), 1) << run.log;
  ExpectAllocationStack(run, heading, "LeakOwner");
}

TEST(LeakProbeTest, ALibraryLoadedLaterSharesTheProgramsListOfBlocks) {
  const TProbeRun run = RunProbe("module");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  const std::vector<TRow> rows =
      RowsUnder(run.log, "+Memory Leak: Type=Data; Total size=24; Count=1");
  ASSERT_FALSE(rows.empty()) << run.log;
  // Exactly two rows are expected: the allocation inside the library, then its call from main. No
  // frames inside the library come before the allocation.
  ASSERT_EQ(rows.size(), 2u) << run.log;
  EXPECT_EQ(rows[0].module, "leak_probe_module.dll");
  EXPECT_EQ(rows[0].routine, "LeakInModule");
  EXPECT_EQ(rows[1].routine, "main");
}

TEST(LeakProbeTest, FreeingTwiceOrWritingPastTheEndRaisesTheirErrors) {
  struct TCase {
    const char* mode;
    const char* error;
  };
  for (const TCase& c : {TCase{"twice", "EMultiFree: Multi Free memory leak."},
                         TCase{"overrun", "EMemoryOverrun: Memory Overrun leak."}}) {
    SCOPED_TRACE(c.mode);
    const TProbeRun run = RunProbe(c.mode);
    // Code 3 can only come from SayError. The missing "end" shows that main did not go on after
    // the error.
    EXPECT_EQ(run.exitCode, 3u) << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("end"), std::string::npos) << run.output;
  }
}

TEST(LeakProbeTest, AProgramThatLeaksNothingReportsNothing) {
  // It also frees a block allocated before detection started.
  const TProbeRun run = RunProbe("nothing");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_NE(run.output.find("end"), std::string::npos) << run.output;
  EXPECT_EQ(run.log, "");
}

TEST(LeakProbeTest, EightThreadsAtFullSpeedLoseAndDamageNothing) {
  const TProbeRun run = RunProbe("threads");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  std::smatch figures;
  ASSERT_TRUE(std::regex_search(
      run.output, figures,
      std::regex(
          R"(threads: rounds (\w+), damaged (\d+), blocks before (\d+) after (\d+), (\w+))")))
      << run.output;
  EXPECT_EQ(figures[1].str(), "many");
  EXPECT_EQ(figures[2].str(), "0");
  // Equal counts before and after mean every block the threads added to the list was taken off it
  // again.
  EXPECT_EQ(figures[3].str(), figures[4].str());
  EXPECT_EQ(figures[5].str(), "consistent");
  EXPECT_EQ(run.log, "");
}

TEST(LeakProbeTest, TessaloItselfKeepsDetectionOff) {
  // The executable is loaded as a data file, so none of its code runs. Only its resource is read
  // to get the leak switches it was built with.
  const HMODULE exe = LoadLibraryExA(TESSALO_EXE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(exe, nullptr) << GetLastError();
  const std::optional<leaks::TLeakSwitches> switches =
      leaks::ReadLeakSwitches(FlDataResourceOf(exe));
  ASSERT_TRUE(switches);
  EXPECT_EQ(switches->flags, 30);
  EXPECT_FALSE(switches->useHostSwitches);
  FreeLibrary(exe);
}

}  // namespace
}  // namespace tessalo
