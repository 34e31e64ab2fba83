// A windowed program with the reporter and its real dialogs that sends every report by
// SMTP. Run by the sending test, which finds the mail at the test server.
//
//   send_probe <log folder> <smtp port> <marker> [classic] [background] [terminate]
//
// In the background the program notes in "events.txt" of the log folder whether it went
// on before the mail was sent, and when the sending was over.

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "base/errors.h"
#include "crash/dialogs/win32/faultlog_dialogs.h"
#include "crash/intercept/win32/fault_events.h"
#include "crash/intercept/win32/faultlog_session.h"
#include "crash/modules/win32/current_faultlog_options.h"
#include "framework/application.h"

using namespace tessalo;

namespace {

__attribute__((noinline)) void ThrowInOutError() {
  throw EInOutError(5);
}

bool HasWord(int argc, char** argv, const char* word) {
  return std::find(argv + 4, argv + argc, std::string(word)) != argv + argc;
}

// Set once the handling has let the program go on.
HANDLE programWentOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);

void NoteEvent(const std::string& folder, const std::string& line) {
  std::ofstream(folder + "\\events.txt", std::ios::app | std::ios::binary) << line << "\n";
}

// The mail must wait for nothing: the program goes on while it is sent.
void WatchTheSending(const std::string& folder) {
  FaultlogProcedures().exceptionActionNotify = [folder](const TFaultExceptionRecord&, int action,
                                                        bool&) {
    if (action == acBeforeMail) {
      const bool wentOn = WaitForSingleObject(programWentOn, 20000) == WAIT_OBJECT_0;
      NoteEvent(folder, wentOn ? "went on before sending" : "held up by the sending");
    } else if (action == acAfterMail) {
      NoteEvent(folder, "sending over");
    }
  };
}

void Configure(int argc, char** argv) {
  TFaultModuleOptions& options = CurrentFaultlogOptions();
  TOptionsUpdate update(options);
  TFaultOptionsData& data = options.MutableData();
  data.logFolder = argv[1];
  // Without a dialog the report goes out on its own; with one the user decides.
  data.dialogStyle = HasWord(argc, argv, "classic") ? dsClassic : dsNone;
  if (HasWord(argc, argv, "background")) {
    data.sendFlags |= send_flags::kSendInBackground;
    WatchTheSending(argv[1]);
  } else {
    data.sendFlags &= static_cast<uint16_t>(~send_flags::kSendInBackground);
  }
  if (HasWord(argc, argv, "terminate")) {
    TFaultExceptionFilter filter;
    filter.filterOn = true;
    filter.classNameText = "EInOutError";
    filter.handlerChoice = fhReporter;
    filter.dialogChoice = fdDefaultStyle;
    filter.actionChoice = faTerminate;
    data.filters.Add(filter);
    data.useFilters = true;
  }
  data.mailMode = mmSmtpServer;
  data.smtpServer = "127.0.0.1";
  data.smtpServerPort = static_cast<uint16_t>(std::stoi(argv[2]));
  data.mailRecipients = "reports@tessalo.test";
  data.mailSubject = std::string("Report ") + argv[3];
  data.archivePassword = "zipword";
  data.sendFlags |= send_flags::kSendXmlCopy | send_flags::kSendScreenshot;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    return 2;
  }
  TFaultlogSession reporter(std::make_unique<TFaultlogDialogs>());
  Configure(argc, argv);
  // Something of this program on screen for the screenshot.
  HWND window = CreateWindowExA(0, "STATIC", "send probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                300, 200, nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(window);
  try {
    ThrowInOutError();
  } catch (const std::exception& error) {
    Application().HandleException(error);
  }
  SetEvent(programWentOn);
  DestroyWindow(window);
  return 0;
}
