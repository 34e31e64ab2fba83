// Closing the main window, by the user or by the end of the Windows session.
// A run does not go on out of sight: closing during a run acts as Cancel, so
// the run ends at its next block and removes its scratch data as on Cancel;
// then the message loop ends and the settings are saved.

#include "app/win32/main_form.h"
#include "base/win32/busy_state.h"

namespace tessalo {

void TMainForm::FormClose(TObject* sender) {
  if (TBusyState::Active()) {
    btnCancelClick(sender);
  }
}

LRESULT TMainForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      // Cancelled now, a run has the time until the session ends to clean up.
      if (TBusyState::Active()) {
        btnCancelClick(this);
      }
      return TRUE;
    case WM_ENDSESSION:
      // The process may be ended as soon as this returns: save now. A run that
      // had no time to remove its scratch folder leaves it marked, and the next
      // run takes it back.
      if (wParam != FALSE) {
        Close();
        SaveSettings();
      }
      return 0;
    default:
      return TForm::WndProc(message, wParam, lParam);
  }
}

}  // namespace tessalo
