#pragma once
// A report whose stack the caller has made already (the leak report at the end of the
// run) goes through the dispatcher and the handling steps like any other.

#include "crash/intercept/win32/fault_info.h"

namespace tessalo {

// Through the running reporter; when the program's own has gone already, through one
// set up for this report only, with the report dialogs of this platform. The handling
// runs in the calling thread for leak reports.
bool DispatchReadyReport(TFaultInfo& fault);

}  // namespace tessalo
