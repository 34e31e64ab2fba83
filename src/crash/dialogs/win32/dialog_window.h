#pragma once
// A modal dialog from one of the reporter's templates, with its messages handled by a
// member function.

#include <windows.h>

namespace tessalo {

class TDialogWindow {
 public:
  virtual ~TDialogWindow() = default;

 protected:
  // Runs the modal loop; -1 when the template or the window could not be made.
  INT_PTR RunModal(const char* templateName, HWND owner);
  // The modeless form, for a dialog that runs its own loop.
  HWND CreateModeless(const char* templateName, HWND owner);

  // Return true when the message was handled; `result` is then the dialog's answer.
  virtual bool Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) = 0;

  HWND Window() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
};

// The module whose resources hold the templates and bitmaps: the program itself.
HINSTANCE ReportResources();

// A dialog from the template `templateName` in the dialogs' font (the template's own when
// it cannot be changed): modal, and modeless.
INT_PTR ReportDialogBox(const char* templateName, HWND owner, DLGPROC procedure, LPARAM param);
HWND CreateReportDialog(const char* templateName, HWND owner, DLGPROC procedure, LPARAM param);

}  // namespace tessalo
