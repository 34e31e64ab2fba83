#include "crash/intercept/win32/dialog_loop.h"

#include "crash/dialogs/email_field.h"

namespace tessalo {

TDialogLoopResult ShowDialogLoop(TReportDialogs& dialogs, uint8_t style, TDialogContext& context,
                                 std::atomic<bool>& painted, const TDialogLoopCalls& calls) {
  TDialogLoopResult result;
  context.painted = [&painted] { painted = true; };
  bool first = true;
  while (style != dsNone) {
    // One beep for the whole handling: a switch to another style is the same report.
    if (first && style != dsMessageBox) {
      dialogs.ErrorBeep();
    }
    first = false;
    TDialogChoices& choices = result.choices;
    choices = dialogs.Show(style, context);
    painted = false;
    result.shownStyle = style;
    if (!choices.email.empty()) {
      result.email = choices.email;
      context.report = WithReportEmail(context.report, result.email);
    }
    if (!choices.steps.empty()) {
      result.steps = choices.steps;
      context.steps = result.steps;
    }
    if (choices.failed) {
      // The dialogs have shown the message box in its place.
      calls.warn("Cannot show the DialogBox window.");
      break;
    }
    if (!choices.displayed) {
      dialogs.Show(dsMessageBox, context);
      painted = false;
      calls.warn("Cannot show the DialogBox window.");
      break;
    }
    if (choices.exitRequested && !calls.confirmExit()) {
      continue;  // the request is dropped: the same dialog again
    }
    style = choices.nextStyle;
  }
  return result;
}

}  // namespace tessalo
