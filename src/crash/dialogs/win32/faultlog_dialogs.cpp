/*
 * Presents the crash-report dialogs on Windows. Show picks the message box, the classic dialog or
 * the detailed dialog by style. Before making a window it loads the settings file and the
 * rich-edit library, each only on first need. When the classic dialog ends by asking for the
 * detailed style, detailedFromLink_ is set, and the next detailed Show reads and clears it. When a
 * dialog window cannot be made, the message box stands in, and lastDialogFailed_ then keeps
 * OpenProgress from opening the progress dialog. A screenshot taken by TakeScreenshot is held
 * until ReleaseScreenshot, so it is written as PNG only when asked.
 */
#include "crash/dialogs/win32/faultlog_dialogs.h"

#include <commctrl.h>

#include "crash/dialogs/win32/classic_dialog.h"
#include "crash/dialogs/win32/detailed_dialog.h"
#include "crash/dialogs/win32/progress_dialog.h"
#include "crash/dialogs/win32/steps_dialog.h"

namespace tessalo {
namespace {

// Puts the window that was in front before the dialog back in front.
class TForegroundKeeper {
 public:
  // Captures the foreground window at construction. The destructor restores it only if the handle
  // still names a live window, since that window may have closed while the dialog was up.
  TForegroundKeeper() : window_(GetForegroundWindow()) {}
  ~TForegroundKeeper() {
    if (window_ && IsWindow(window_)) {
      SetForegroundWindow(window_);
    }
  }
  TForegroundKeeper(const TForegroundKeeper&) = delete;
  TForegroundKeeper& operator=(const TForegroundKeeper&) = delete;

 private:
  HWND window_;
};

// The templates use the tab, list view and progress bar classes.
void RegisterControlClasses() {
  // Both constructors call this, so the classes are registered before any dialog template is
  // instantiated.
  INITCOMMONCONTROLSEX classes{sizeof classes,
                               ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
}

}  // namespace

// The settings stay empty here and are resolved to the usual file on the first Show.
TFaultlogDialogs::TFaultlogDialogs() {
  RegisterControlClasses();
}

TFaultlogDialogs::TFaultlogDialogs(TFaultlogIni settings) : settings_(std::move(settings)) {
  RegisterControlClasses();
}

// Has no owner window. Text 3 is the caption. The returned choices have displayed set and
// nextStyle dsNone, so the caller's style loop stops after the box.
TDialogChoices TFaultlogDialogs::ShowMessageBox(const TDialogContext& context) {
  const TCustomizedTexts& texts = context.options->texts;
  MessageBoxA(nullptr, context.message.c_str(), texts[3].c_str(),
              MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST | MB_SERVICE_NOTIFICATION);
  TDialogChoices choices;
  choices.displayed = true;
  choices.nextStyle = dsNone;
  return choices;
}

TDialogChoices TFaultlogDialogs::Show(uint8_t style, const TDialogContext& context) {
  if (!settings_) {
    // Lazy resolution: a settings object passed to the constructor is never replaced.
    settings_ = TFaultlogIni::InApplicationData();
  }
  if (style == dsMessageBox) {
    // Clears the link flag so a later detailed dialog does not start from a stale classic-dialog
    // link.
    detailedFromLink_ = false;
    return ShowMessageBox(context);
  }
  if (!richEdit_) {
    // Loaded once and kept for the object's lifetime, because the report pages fill a rich-edit
    // control. TLibraryRelease frees it.
    richEdit_.reset(LoadLibraryA("RICHED20.DLL"));
  }
  // Declared before the dialog objects, so focus goes back to the previous window after the dialog
  // is gone.
  TForegroundKeeper foreground;

  TDialogChoices choices;
  bool created = false;
  if (style == dsClassic) {
    TClassicDialog dialog(context, *settings_);
    created = dialog.Show(nullptr, choices);
    // Example: the classic dialog closes with nextStyle dsDetailed, so the flag becomes true. The
    // caller then shows dsDetailed, which passes true to the detailed dialog and resets the flag.
    detailedFromLink_ = created && choices.nextStyle == dsDetailed;
  } else if (style == dsDetailed) {
    bool startDetailed = detailedFromLink_;
    detailedFromLink_ = false;
    TDetailedDialog dialog(context, *settings_, startDetailed);
    created = dialog.Show(nullptr, choices);
  } else {
    // An unknown style returns default choices: displayed false, nextStyle dsNone.
    // lastDialogFailed_ is left as it was.
    return choices;
  }
  lastDialogFailed_ = !created;
  if (!created) {
    // Falls back to the message box so the user still sees the error; failed tells the caller it
    // happened.
    choices = ShowMessageBox(context);
    choices.failed = true;
  }
  return choices;
}

std::string TFaultlogDialogs::AskSteps(const TDialogContext& context) {
  TForegroundKeeper foreground;
  TStepsDialog dialog(context);
  return dialog.Ask(nullptr);
}

std::unique_ptr<TSendProgress> TFaultlogDialogs::OpenProgress(const TDialogContext& context) {
  const TFaultOptionsData& options = *context.options;
  // The progress dialog opens only when three things hold: the show-progress flag is set, mail or
  // upload is configured, and the last Show made its window. Example: upload configured with the
  // flag set but the dialog failed, so the result is null.
  bool sendingConfigured = options.mailMode != mmNone || options.uploadMode != umNone;
  if (!(options.sendFlags & send_flags::kShowSendProgress) || !sendingConfigured ||
      lastDialogFailed_) {
    return nullptr;
  }
  // The leak-report flag selects the modeless variant, run in the calling thread.
  return TSendDialogThread::Open(options.texts, context.leakReport);
}

void TFaultlogDialogs::TakeScreenshot(const TFaultOptionsData& options) {
  screenshot_ = TScreenshot::Take(options.sendFlags & send_flags::kScreenshotActiveWindow);
}

bool TFaultlogDialogs::WriteScreenshot(const std::string& pngPath) {
  // False when no screenshot is held, either because none was taken or it was released.
  return screenshot_ && screenshot_->WritePng(pngPath);
}

void TFaultlogDialogs::ReleaseScreenshot() {
  screenshot_.reset();
}

}  // namespace tessalo
