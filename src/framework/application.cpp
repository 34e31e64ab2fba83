/*
 * Runs the program's hidden application window and its message loop, and sends escaping errors to
 * one handler. Initialize registers and creates the hidden owner window. Run shows the main form
 * and pumps messages until terminated_ is set, either by Terminate or by WM_QUIT. HandleException
 * guards against reentry while a handler runs. The application and screen objects are
 * function-local statics, created on first use.
 */
#include "framework/application.h"

#include "framework/form.h"

namespace tessalo {

namespace {

constexpr char kApplicationClass[] = "TApplication";

// Closing the hidden window closes the main form instead, and returns without default handling.
// Activating the hidden window passes activation on to the main form, but only while that form has
// a visible window.
LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TForm* mainForm = Application().MainForm();
  switch (message) {
    case WM_CLOSE:
      if (mainForm != nullptr) {
        mainForm->Close();
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && mainForm != nullptr && mainForm->HandleAllocated() &&
          IsWindowVisible(mainForm->Handle())) {
        SetActiveWindow(mainForm->Handle());
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// crDefault is applied as the arrow, while cursor_ keeps crDefault so that WM_SETCURSOR stops
// overriding the controls' own cursors.
void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  ::SetCursor(CursorHandle(cursor == crDefault ? crArrow : cursor));
}

HCURSOR TScreen::CursorHandle(TCursor cursor) const {
  switch (cursor) {
    case crHandPoint:
      return LoadCursorA(nullptr, IDC_HAND);
    case crHourGlass:
      return LoadCursorA(nullptr, IDC_WAIT);
    case crIBeam:
      return LoadCursorA(nullptr, IDC_IBEAM);
    default:
      return LoadCursorA(nullptr, IDC_ARROW);
  }
}

RECT TScreen::WorkArea() const {
  // Starts from the full screen size, which the work-area query then overwrites.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize() {
  // A second call keeps the existing window and registers nothing.
  if (handle_) {
    return;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{sizeof windowClass};
  windowClass.lpfnWndProc = ApplicationWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, "MAINICON");
  windowClass.lpszClassName = kApplicationClass;
  RegisterClassExA(&windowClass);
  // The classic hidden owner of all forms: it carries the title shown on the task bar.
  handle_.Reset(
      CreateWindowExA(0, kApplicationClass, title_.c_str(),
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                      0, 0, nullptr, nullptr, instance, nullptr));
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  if (handle_) {
    SetWindowTextA(handle_.Get(), title_.c_str());
  }
}

void TApplication::Terminate() {
  // WM_QUIT is posted only once; the flag also ends Run's loop on its next turn.
  if (!terminated_) {
    terminated_ = true;
    PostQuitMessage(0);
  }
}

bool TApplication::ProcessMessage(MSG& message) {
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  }
  // WM_QUIT is consumed here and only sets the flag; it is never dispatched.
  if (message.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  // Tab and arrow keys move between controls as in a dialog.
  if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    // Only windows of framework controls get dialog navigation, and IsDialogMessage consumes the
    // message when it handles it.
    if (root != nullptr && TWinControl::FromHandle(root) != nullptr &&
        IsDialogMessageA(root, &message)) {
      return true;
    }
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return true;
}

void TApplication::ProcessMessages() {
  MSG message;
  while (ProcessMessage(message)) {
  }
}

void TApplication::Run() {
  if (mainForm_ != nullptr) {
    mainForm_->Show();
  }
  MSG message;
  while (!terminated_) {
    if (!ProcessMessage(message)) {
      // With nothing pending, the loop sleeps until a message arrives instead of spinning.
      WaitMessage();
    }
  }
}

void TApplication::HandleException(const std::exception& error) {
  // An error raised while a handler is still running goes only to the debugger output, so a
  // failing handler cannot recurse.
  if (handlingException_) {
    OutputDebugStringA(error.what());
    return;
  }
  handlingException_ = true;
  try {
    if (exceptionHandler_) {
      exceptionHandler_(error);
    } else {
      ShowException(error);
    }
  } catch (...) {
    // A handler that throws ends here, and the reentry flag is still cleared afterwards.
    OutputDebugStringA("error handler failed");
  }
  handlingException_ = false;
}

void TApplication::ShowException(const std::exception& error) {
  // Without a main form, the message box has no owner window.
  HWND owner = mainForm_ != nullptr ? mainForm_->Handle() : nullptr;
  MessageBoxA(owner, error.what(), title_.c_str(), MB_OK | MB_ICONERROR);
}

TApplication& Application() {
  static TApplication application;
  return application;
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

}  // namespace tessalo
