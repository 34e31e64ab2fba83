/*
 * Asks the user how to reproduce the error in the modal "FL_Request" dialog. Ask seeds `steps_`
 * with the context's text before running it, so closing without the button returns that text.
 * Handle fills the labels from the customised texts, places the dialog, and on the button copies
 * the edit's text into `steps_`.
 */
#include "crash/dialogs/win32/steps_dialog.h"

#include "crash/dialogs/win32/dialog_behaviour.h"

namespace tessalo {
namespace {

constexpr int kLabel = 100;
constexpr int kSteps = 101;
constexpr int kButton = 2;

}  // namespace

std::string TStepsDialog::Ask(HWND owner) {
  steps_ = context_.steps;
  RunModal("FL_Request", owner);
  return steps_;
}

bool TStepsDialog::Handle(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
  const TCustomizedTexts& texts = context_.options->texts;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowTextA(Window(), texts[123].c_str());
      SetDlgItemTextA(Window(), kLabel, texts[124].c_str());
      SetDlgItemTextA(Window(), kSteps, context_.steps.c_str());
      SetDlgItemTextA(Window(), kButton, texts[125].c_str());
      TDialogBehaviour::ApplyCaption(Window(), false);
      TDialogBehaviour::CentreOnActiveMonitor(Window());
      SetWindowPos(
          Window(),
          context_.options->dialogFlags & dialog_flags::kStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST,
          0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetFocus(Item(kSteps));
      // FALSE because focus was already set on the edit; TRUE would let the system move it.
      result = FALSE;
      return true;
    case WM_PAINT:
      if (context_.painted) {
        // Lets the caller know the dialog is painting.
        context_.painted();
      }
      return false;  // the system paints it
    case WM_COMMAND:
      if (LOWORD(wParam) == kButton) {
        HWND edit = Item(kSteps);
        int length = GetWindowTextLengthA(edit);
        // One extra char for the terminator GetWindowTextA writes, then trimmed: length 5 uses a
        // 6-char buffer, resized to 5.
        std::string text(length + 1, '\0');
        GetWindowTextA(edit, text.data(), length + 1);
        text.resize(length);
        steps_ = text;
        // Id 2 is also what the dialog manager sends for Escape and the close box, so those keep
        // the typed text too.
        EndDialog(Window(), IDOK);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace tessalo
