#include "crash/leaks/win32/leak_handover.h"

#include "crash/intercept/fault_classes.h"
#include "crash/intercept/win32/ready_report.h"

namespace tessalo::leaks {

// Turns a finished leak report into a dialog-mode fault for the current thread and passes it to
// the dispatcher.
void HandOverLeakReport(TLeakReport& report) {
  TFaultInfo fault;
  fault.className = report.typeName;
  fault.classChain = ClassChainOf(report.typeName);
  fault.message = report.message;
  fault.address = report.address;
  fault.threadId = GetCurrentThreadId();
  fault.mode = omDialog;
  // The module is found by its path, which it was already loaded under; an empty path leaves it
  // null.
  fault.module = report.modulePath.empty() ? nullptr : GetModuleHandleA(report.modulePath.c_str());
  fault.readyStack = &report.stack;
  DispatchReadyReport(fault);
}

}  // namespace tessalo::leaks
