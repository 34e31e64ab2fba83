#include "crash/leaks/win32/leak_handover.h"

#include "crash/logfile/log_file.h"
#include "crash/logfile/win32/log_location_win.h"
#include "crash/options/option_flags.h"
#include "crash/options/win32/win32_environment.h"

namespace tessalo::leaks {
namespace {

std::string ComputerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  return GetComputerNameA(name, &size) ? std::string(name, size) : std::string();
}

}  // namespace

void HandOverLeakReport(const TLeakReport& report) {
  if (!report.options.writeLog) {
    return;
  }
  const TLogNameSource source =
      LogNameSourceOf(report.options, report.modulePath, ComputerName(), Win32Environment());
  const std::filesystem::path path = ChooseLogFile(source);
  if (path.empty()) {
    return;
  }
  TLogFile log(path, false);
  log.AddReport(report.text, report.options.keepReports);
  log.Save();
}

}  // namespace tessalo::leaks
