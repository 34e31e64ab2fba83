/*
 * Starts the crash probe as a child process and plays its user from outside. RunProbe polls the
 * child every 100 ms for visible standard dialogs, records each new one's caption and body text
 * once, and posts OK to it; a child still running after a minute is killed. FreshLogName and
 * ReportsInLog bracket a run: the first deletes any earlier log for a name, and the second reads
 * the log the reporter wrote, whose file name WrittenLog rebuilds.
 */
#include "probe_run.h"

#include <algorithm>
#include <filesystem>

#include "crash/logfile/log_file.h"

namespace tessalo::testing {
namespace {

// Time RunProbe allows before terminating the probe; with the 100 ms wait per pass this is about
// 600 polls.
constexpr DWORD kMostWaitMilliseconds = 60000;
// Control id whose text is read as a dialog's body; a dialog without such a child yields an empty
// text, because the buffer starts zeroed.
constexpr int kMessageTextId = 0xFFFF;

struct Search {
  DWORD processId;
  std::vector<HWND> dialogs;
};

// EnumWindows callback that keeps visible top-level windows of the searched process with the
// standard dialog class "#32770", which message boxes use; returning TRUE lets the enumeration
// visit every window.
BOOL CALLBACK CollectDialog(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (process == search.processId && IsWindowVisible(window) &&
      std::string(className) == "#32770") {
    search.dialogs.push_back(window);
  }
  return TRUE;
}

std::string TextOf(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The log's name as the reporter makes it: "<name>_<computer>.flog".
std::filesystem::path WrittenLog(const std::string& logName) {
  const std::filesystem::path given(logName);
  char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  // Size is in characters including the terminator, as GetComputerNameA expects.
  DWORD size = sizeof computer;
  GetComputerNameA(computer, &size);
  // For example, "C:\Temp\probe_x.flog" on computer PC1 becomes "C:\Temp\probe_x_PC1.flog".
  return given.parent_path() /
         (given.stem().string() + "_" + computer + given.extension().string());
}

}  // namespace

std::string ProbeFolder() {
  return std::filesystem::path(CRASH_PROBE).parent_path().string();
}

ProbeRun RunProbe(const std::string& arguments) {
  ProbeRun run;
  // The probe path is quoted so that spaces in it do not split the command line; callers quote
  // their own arguments.
  std::string command = std::string("\"") + CRASH_PROBE + "\" " + arguments;
  STARTUPINFOA startup{sizeof startup};
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    // Failure to start returns the default run: not ended, exit code 0, no dialogs.
    return run;
  }
  // Dialogs already answered, so a box whose posted OK is not yet handled by the next pass is not
  // recorded twice.
  std::vector<HWND> answered;
  const ULONGLONG start = GetTickCount64();
  while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
    if (GetTickCount64() - start > kMostWaitMilliseconds) {
      TerminateProcess(process.hProcess, 99);
      WaitForSingleObject(process.hProcess, 5000);
      break;
    }
    Search search{process.dwProcessId, {}};
    EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
    for (HWND dialog : search.dialogs) {
      if (std::find(answered.begin(), answered.end(), dialog) != answered.end()) {
        continue;
      }
      answered.push_back(dialog);
      // Caption and text are read before OK is posted, because the window goes away after that.
      run.dialogs.push_back({TextOf(dialog), TextOf(GetDlgItem(dialog, kMessageTextId))});
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // An exit code of 99 reads as not ended, whether the probe returned it or the timeout kill set
  // it.
  run.ended = exitCode != STILL_ACTIVE && exitCode != 99;
  run.exitCode = exitCode;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

std::string FreshLogName(const std::string& name) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string logName = std::string(folder) + "probe_" + name + ".flog";
  // Deletes the file with the computer name inserted, which is the one the reporter writes, so a
  // leftover log cannot add reports to this run.
  DeleteFileA(WrittenLog(logName).string().c_str());
  return logName;
}

int ReportsInLog(const std::string& logName, std::string* wholeText) {
  const TLogFile log(WrittenLog(logName), true);
  if (wholeText != nullptr) {
    *wholeText = log.WholeText();
  }
  return log.Count();
}

}  // namespace tessalo::testing
