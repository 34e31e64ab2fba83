#include "crash/intercept/win32/faultlog_session.h"

#include <windows.h>

#include <exception>

#include "crash/intercept/internal_error_text.h"
#include "crash/intercept/win32/fault_entries.h"
#include "crash/intercept/win32/fault_reporter.h"
#include "crash/intercept/win32/raise_capture.h"
#include "crash/modules/win32/fault_modules_list.h"

namespace tessalo {

void RunGuardedSection(const char* section, void (*step)(void*), void* context) {
  try {
    step(context);
  } catch (const std::exception& error) {
    OutputDebugStringA(CriticalErrorText(section, error.what()).c_str());
  } catch (...) {
    OutputDebugStringA(CriticalErrorText(section, kGeneralInternalError).c_str());
  }
}

TFaultlogSession::TFaultlogSession(std::unique_ptr<TReportDialogs> dialogs) {
  RunGuardedSection(
      "Faultlog.Init",
      [](void* context) {
        auto& given = *static_cast<std::unique_ptr<TReportDialogs>*>(context);
        auto* reporter = new TFaultReporter(std::move(given));
        TFaultReporter::SetInstance(reporter);
        // The main module's options come from its embedded data.
        FaultModules().RegisterModule(GetModuleHandleA(nullptr), false);
        InstallRaiseCapture();
        CaptureOfThisThread();
        ReserveOverflowStack();
        InstallFaultEntries();
        reporter->SetActive(true);
      },
      &dialogs);
}

TFaultlogSession::~TFaultlogSession() {
  RunGuardedSection(
      "Faultlog.Done",
      [](void*) {
        TFaultReporter* reporter = TFaultReporter::Instance();
        if (reporter != nullptr) {
          reporter->SetActive(false);
        }
        RemoveFaultEntries();
        RemoveRaiseCapture();
        TFaultReporter::SetInstance(nullptr);
        delete reporter;
      },
      nullptr);
}

}  // namespace tessalo
