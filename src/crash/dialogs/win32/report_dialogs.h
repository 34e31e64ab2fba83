#pragma once
// What the handling of an exception asks of the report dialogs, and what the user chose.
// The handling runs in the reporter's worker thread; every call here is made from it.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "crash/options/options_data.h"
#include "crash/report/report_text.h"

namespace tessalo {

struct TDialogContext {
  const TFaultOptionsData* options = nullptr;  // texts, flags, time-out, first tab
  std::string message;                  // the exception message, or the filter's custom message
  std::string report;                   // the whole report text
  const TReportInput* input = nullptr;  // the report's parts for the tabs; may be null
  std::string steps;                    // the steps text so far: prefills the steps fields
  int exceptionCount = 0;               // exceptions of this run, this one included
  bool duplicate = false;
  bool leakReport = false;
  // Runs the custom button's event in the raising thread; true closes the dialog.
  std::function<bool()> customButtonClick;
  // Called from a dialog's paint: the dialog is on the screen.
  std::function<void()> painted;
};

struct TDialogChoices {
  bool displayed = false;  // painted at least once
  bool failed = false;     // the dialog could not be made; the message box was shown instead
  bool send = true;
  bool screenshot = true;
  bool copy = false;
  bool exitRequested = false;  // terminate or restart, as `ExitChoice` says
  bool cancelled = false;
  uint8_t nextStyle = dsNone;  // another style to show now (the classic dialog's link)
  std::string email;           // a valid address typed by the user, else empty
  std::string steps;
};

// The status line of the progress dialog shows texts 112-122.
class TSendProgress {
 public:
  virtual ~TSendProgress() = default;
  virtual void Status(int textIndex) = 0;
};

class TReportDialogs {
 public:
  virtual ~TReportDialogs() = default;

  // One presentation of `style` (dsMessageBox, dsClassic, dsDetailed); the caller loops
  // while `nextStyle` asks for another.
  virtual TDialogChoices Show(uint8_t style, const TDialogContext& context) = 0;
  // The error sound that goes before the first dialog of a report.
  virtual void ErrorBeep() { MessageBeep(MB_ICONHAND); }
  virtual std::string AskSteps(const TDialogContext& context) = 0;
  // Null when the progress dialog is not shown; closed when the object goes.
  virtual std::unique_ptr<TSendProgress> OpenProgress(const TDialogContext& context) = 0;

  // Taken before any dialog appears; written only when it is sent.
  virtual void TakeScreenshot(const TFaultOptionsData& options) = 0;
  virtual bool WriteScreenshot(const std::string& pngPath) = 0;
  virtual void ReleaseScreenshot() = 0;
};

}  // namespace tessalo
