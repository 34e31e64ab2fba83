#pragma once
// Runs the crash probe as a separate program and answers its dialogs from outside, as
// a user would: each message box it shows is read and then closed with its OK button.

#include <windows.h>

#include <string>
#include <vector>

namespace tessalo::testing {

struct ProbeDialog {
  std::string caption;
  std::string text;
};

struct ProbeRun {
  bool ended = false;  // false: it was still running when the wait ran out
  DWORD exitCode = 0;
  std::vector<ProbeDialog> dialogs;
};

ProbeRun RunProbe(const std::string& arguments);

// A fresh name in the temporary folder for the probe's log, with no log left there.
std::string FreshLogName(const std::string& name);

// The reports of the log the probe wrote for that name (the reporter adds the computer
// name before the extension); 0 when there is no log.
int ReportsInLog(const std::string& logName, std::string* wholeText = nullptr);

std::string ProbeFolder();

}  // namespace tessalo::testing
