#pragma once
// The steps dialog ("FL_Request"): how to reproduce the error.

#include "crash/dialogs/win32/dialog_window.h"
#include "crash/dialogs/win32/report_dialogs.h"

namespace tessalo {

class TStepsDialog : private TDialogWindow {
 public:
  explicit TStepsDialog(const TDialogContext& context) : context_(context) {}
  // The typed text; the text it started with when the dialog could not be made.
  std::string Ask(HWND owner);

 private:
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  const TDialogContext& context_;
  std::string steps_;
};

}  // namespace tessalo
