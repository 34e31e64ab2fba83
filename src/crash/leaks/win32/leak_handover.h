#pragma once
// Where the finished leak report goes: the one place that hands it to the reporter.

#include "crash/leaks/win32/leak_report.h"

namespace tessalo::leaks {

// To the reporter's dispatcher as an EMemoryLeak with its leak entries as the stack: the
// report then meets the dialog, the log and the sending of the module's options. The
// report's stack is taken over.
void HandOverLeakReport(TLeakReport& report);

}  // namespace tessalo::leaks
