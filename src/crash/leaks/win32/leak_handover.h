#pragma once
// Where the finished leak report goes: the one place that hands it to the reporter.

#include "crash/leaks/win32/leak_report.h"

namespace tessalo::leaks {

// Until the reporter's dispatcher takes it, the report is stored in the module's log
// file when the options keep one.
void HandOverLeakReport(const TLeakReport& report);

}  // namespace tessalo::leaks
