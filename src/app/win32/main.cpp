// Start-up of Tessalo: the application object, the main window, the saved
// settings, the message loop and the settings written back at the end.

#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "app/win32/main_form.h"
#include "app/win32/program_classes.h"
#include "crash/dialogs/win32/faultlog_dialogs.h"
#include "crash/intercept/win32/faultlog_session.h"
#include "framework/application.h"

using namespace tessalo;

namespace {
constexpr char kApplicationTitle[] = "Plovik [by Vorm]";
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The crash reporter comes first and goes last: everything between is watched by it.
  TFaultlogSession faultlog(std::make_unique<TFaultlogDialogs>());
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                     ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterProgramClasses();

  Application().Initialize();
  Application().SetTitle(kApplicationTitle);

  std::unique_ptr<TMainForm> mainForm;
  try {
    mainForm = std::make_unique<TMainForm>(nullptr);
  } catch (const std::exception& error) {
    MessageBoxA(nullptr, error.what(), kApplicationTitle, MB_OK | MB_ICONERROR);
    return 1;
  }
  Application().SetMainForm(mainForm.get());
  try {
    mainForm->LoadSettings();
  } catch (const std::exception& error) {
    Application().HandleException(error);
  }
  Application().Run();

  try {
    mainForm->DoDestroy();
  } catch (const std::exception& error) {
    Application().HandleException(error);
  }
  Application().SetMainForm(nullptr);
  mainForm.reset();
  return 0;
}
