// A windowed program with the reporter and its real dialogs that sends every report by
// SMTP. Run by the sending test, which finds the mail at the test server.
//
//   send_probe <log folder> <smtp port> <marker> [classic]

#include <windows.h>

#include <memory>
#include <string>

#include "base/errors.h"
#include "crash/dialogs/win32/faultlog_dialogs.h"
#include "crash/intercept/win32/faultlog_session.h"
#include "crash/modules/win32/current_faultlog_options.h"
#include "framework/application.h"

using namespace tessalo;

namespace {

__attribute__((noinline)) void ThrowInOutError() {
  throw EInOutError(5);
}

void Configure(int argc, char** argv) {
  TFaultModuleOptions& options = CurrentFaultlogOptions();
  TOptionsUpdate update(options);
  TFaultOptionsData& data = options.MutableData();
  data.logFolder = argv[1];
  // Without a dialog the report goes out on its own; with one the user decides.
  data.dialogStyle = argc > 4 && std::string(argv[4]) == "classic" ? dsClassic : dsNone;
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
  DestroyWindow(window);
  return 0;
}
