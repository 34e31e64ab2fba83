#pragma once
// The dialogs of one handling: one style after another while a dialog asks for the next,
// with the error beep before the first and the pumping mark of the waiting main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "crash/dialogs/win32/report_dialogs.h"

namespace tessalo {

struct TDialogLoopCalls {
  // Action 8 after a dialog that asks to terminate or restart; false drops the request and
  // shows the same dialog again.
  std::function<bool()> confirmExit;
  std::function<void(const std::string&)> warn;
};

struct TDialogLoopResult {
  TDialogChoices choices;
  uint8_t shownStyle = dsNone;  // the last style shown
  std::string email;            // the address typed in any dialog of the loop
  std::string steps;            // the steps typed in any dialog of the loop
};

// `painted` is true from the first paint of each dialog until that dialog has closed: the
// waiting main thread pumps its messages only then. The typed e-mail address goes into
// `context.report` for the dialogs that follow.
TDialogLoopResult ShowDialogLoop(TReportDialogs& dialogs, uint8_t style, TDialogContext& context,
                                 std::atomic<bool>& painted, const TDialogLoopCalls& calls);

}  // namespace tessalo
