#include "crash/dialogs/win32/dialog_window.h"

namespace tessalo {

HINSTANCE ReportResources() {
  return GetModuleHandleA(nullptr);
}

INT_PTR TDialogWindow::RunModal(const char* templateName, HWND owner) {
  return DialogBoxParamA(ReportResources(), templateName, owner, &Procedure,
                         reinterpret_cast<LPARAM>(this));
}

HWND TDialogWindow::CreateModeless(const char* templateName, HWND owner) {
  return CreateDialogParamA(ReportResources(), templateName, owner, &Procedure,
                            reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK TDialogWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TDialogWindow*>(GetWindowLongPtrA(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<TDialogWindow*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    self->window_ = window;
  }
  if (!self) {
    return FALSE;
  }
  INT_PTR result = FALSE;
  if (!self->Handle(message, wParam, lParam, result)) {
    return FALSE;
  }
  if (message != WM_INITDIALOG && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORDLG &&
      message != WM_CTLCOLORBTN) {
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
  }
  return result;
}

}  // namespace tessalo
