/*
 * Declares the Windows TReportDialogs. It keeps state across calls: the optional settings file, a
 * held screenshot, the rich-edit library and two flags that carry the outcome of one Show into the
 * next call.
 */
#pragma once
// The reporter's dialogs on this platform.

#include <memory>
#include <optional>
#include <type_traits>

#include "crash/dialogs/win32/faultlog_ini.h"
#include "crash/dialogs/win32/report_dialogs.h"
#include "crash/dialogs/win32/screenshot.h"

namespace tessalo {

class TFaultlogDialogs : public TReportDialogs {
 public:
  // The settings in their usual place under the application-data folder.
  TFaultlogDialogs();
  explicit TFaultlogDialogs(TFaultlogIni settings);
  ~TFaultlogDialogs() override = default;

  TDialogChoices Show(uint8_t style, const TDialogContext& context) override;
  std::string AskSteps(const TDialogContext& context) override;
  std::unique_ptr<TSendProgress> OpenProgress(const TDialogContext& context) override;

  void TakeScreenshot(const TFaultOptionsData& options) override;
  bool WriteScreenshot(const std::string& pngPath) override;
  void ReleaseScreenshot() override;

 private:
  TDialogChoices ShowMessageBox(const TDialogContext& context);
  std::optional<TFaultlogIni> settings_;
  std::optional<TScreenshot> screenshot_;
  struct TLibraryRelease {
    void operator()(HMODULE library) const { FreeLibrary(library); }
  };
  // A unique_ptr over the module's pointee type, so FreeLibrary runs on destruction; an empty
  // pointer means not yet loaded.
  std::unique_ptr<std::remove_pointer_t<HMODULE>, TLibraryRelease> richEdit_;
  // Set when the classic dialog's link asks for the detailed style; consumed by the next detailed
  // Show.
  bool detailedFromLink_ = false;
  // Set when the last dialog window could not be made; it stops OpenProgress from opening a
  // progress window.
  bool lastDialogFailed_ = false;
};

}  // namespace tessalo
