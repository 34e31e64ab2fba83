#pragma once
// The handling of one exception, step by step: options, filters, report, dialog, log,
// sending and the closing action. Runs in the reporter's worker thread.

#include "crash/intercept/win32/fault_info.h"

namespace tessalo {

class TFaultReporter;

// True lets the caller's standard handling run as well. A requested terminate or
// restart does not return.
bool RunHandlingSteps(TFaultReporter& reporter, TFaultInfo& fault);

}  // namespace tessalo
