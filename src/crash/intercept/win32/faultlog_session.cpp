#include "crash/intercept/win32/faultlog_session.h"

#include <windows.h>

#include <exception>

#include "crash/intercept/internal_error_text.h"
#include "crash/intercept/win32/fault_entries.h"
#include "crash/intercept/win32/fault_events.h"
#include "crash/intercept/win32/fault_reporter.h"
#include "crash/intercept/win32/freeze_watchdog.h"
#include "crash/intercept/win32/handled_reports.h"
#include "crash/intercept/win32/raise_capture.h"
#include "crash/intercept/win32/threads_list.h"
#include "crash/modules/win32/fault_modules_list.h"
#include "crash/modules/win32/loaded_image.h"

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

namespace {

TFreezeWatchdog* watchdog = nullptr;

}  // namespace

TFaultlogSession::TFaultlogSession(std::unique_ptr<TReportDialogs> dialogs) {
  RunGuardedSection(
      "Faultlog.Init",
      [](void* context) {
        auto& given = *static_cast<std::unique_ptr<TReportDialogs>*>(context);
        auto* reporter = new TFaultReporter(std::move(given));
        TFaultReporter::SetInstance(reporter);
        // The main module's options come from its embedded data.
        TFaultModuleInfo* main = FaultModules().RegisterModule(GetModuleHandleA(nullptr), false);
        // This program's receivers are asked for the password of another module's debug
        // names when that module's own answer did not fit.
        FaultModules().AddPasswordRequest(ReceiversPasswordRequest());
        InstallRaiseCapture();
        CaptureOfThisThread();
        ReserveOverflowStack();
        InstallFaultEntries();
        InstallThreadHooks();
        InstallHandledReports();
        reporter->SetActive(true);
        // The watchdog runs while the reporter is on and FreezeWatch is set.
        watchdog = new TFreezeWatchdog;
        if (main != nullptr && main->options) {
          main->options->SetWatchdogControl([](bool run) {
            if (watchdog == nullptr) {
              return;
            }
            if (run) {
              watchdog->Start();
            } else {
              watchdog->Stop();
            }
          });
        }
      },
      &dialogs);
}

TFaultlogSession::~TFaultlogSession() {
  RunGuardedSection(
      "Faultlog.Done",
      [](void*) {
        TFaultReporter* reporter = TFaultReporter::Instance();
        if (TFaultModuleInfo* main = FaultModules().FindByHandle(
                reinterpret_cast<uint64_t>(GetModuleHandleA(nullptr)))) {
          if (main->options) {
            main->options->SetWatchdogControl(nullptr);
          }
        }
        delete watchdog;
        watchdog = nullptr;
        // A report still on its way in the background gets its time; the window is gone
        // already, so the user is not held up. A send that does not end within the bound
        // still uses all of the reporter: it stays in place for the end of the process.
        if (reporter != nullptr &&
            !reporter->WaitForBackgroundSend(kBackgroundSendWaitMilliseconds)) {
          reporter->SetActive(false);
          return;
        }
        if (reporter != nullptr) {
          reporter->SetActive(false);
        }
        RemoveHandledReports();
        RemoveThreadHooks();
        RemoveFaultEntries();
        RemoveRaiseCapture();
        TFaultReporter::SetInstance(nullptr);
        delete reporter;
        FaultModules().Clear();
      },
      nullptr);
}

}  // namespace tessalo
