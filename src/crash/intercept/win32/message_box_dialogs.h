#pragma once
// The report dialogs in their simplest form: every style shown as the message box.

#include "crash/dialogs/win32/report_dialogs.h"

namespace tessalo {

class TMessageBoxDialogs : public TReportDialogs {
 public:
  TDialogChoices Show(uint8_t style, const TDialogContext& context) override;
  std::string AskSteps(const TDialogContext& context) override;
  std::unique_ptr<TSendProgress> OpenProgress(const TDialogContext& context) override;
  void TakeScreenshot(const TFaultOptionsData& options) override;
  bool WriteScreenshot(const std::string& pngPath) override;
  void ReleaseScreenshot() override;
};

}  // namespace tessalo
