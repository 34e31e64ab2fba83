/*
 * Sends a report through the active reporter. When there is none, it uses a temporary reporter
 * that is registered as the instance only for the length of this call.
 */
#include "crash/intercept/win32/ready_report.h"

#include <memory>

#include "crash/dialogs/win32/faultlog_dialogs.h"
#include "crash/intercept/win32/fault_reporter.h"

namespace tessalo {

bool DispatchReadyReport(TFaultInfo& fault) {
  if (TFaultReporter* running = TFaultReporter::Instance();
      running != nullptr && running->Active()) {
    return running->Dispatch(fault);
  }
  TFaultReporter reporter(std::make_unique<TFaultlogDialogs>());
  TFaultReporter::SetInstance(&reporter);
  // The instance and the active flag are set before dispatching and cleared afterwards, because
  // this reporter lives on the stack and must not stay reachable once the function returns.
  reporter.SetActive(true);
  const bool result = reporter.Dispatch(fault);
  reporter.SetActive(false);
  TFaultReporter::SetInstance(nullptr);
  return result;
}

}  // namespace tessalo
