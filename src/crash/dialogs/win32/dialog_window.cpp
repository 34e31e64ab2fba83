/*
 * Creates dialogs from the program's own templates, rewritten into the dialogs' font, and routes
 * their messages to a TDialogWindow's Handle. The object pointer arrives as the creation parameter
 * and is stored in DWLP_USER at WM_INITDIALOG. Messages that arrive before that find no object and
 * get default handling. When the template cannot be read or rewritten, the untouched resource is
 * loaded by name instead.
 */
#include "crash/dialogs/win32/dialog_window.h"

#include <vector>

#include "crash/dialogs/dialog_template_font.h"
#include "crash/dialogs/win32/dialog_fonts.h"

namespace tessalo {
namespace {

// Empty when the template is missing or cannot be read.
std::vector<uint8_t> TemplateInDialogFont(const char* templateName) {
  HRSRC found = FindResourceA(ReportResources(), templateName, MAKEINTRESOURCEA(5));  // RT_DIALOG
  HGLOBAL loaded = found ? LoadResource(ReportResources(), found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) {
    return {};
  }
  const TDialogFontChoice choice = DialogFontChoice();
  return WithDialogFont(
      {static_cast<const uint8_t*>(bytes), SizeofResource(ReportResources(), found)}, choice.face,
      choice.points);
}

const DLGTEMPLATE* AsTemplate(const std::vector<uint8_t>& bytes) {
  return reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
}

}  // namespace

HINSTANCE ReportResources() {
  return GetModuleHandleA(nullptr);
}

INT_PTR ReportDialogBox(const char* templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  // The template is read only while the dialog is created, so this local copy lives long enough
  // for both the modal and the modeless call.
  const std::vector<uint8_t> retyped = TemplateInDialogFont(templateName);
  if (retyped.empty()) {
    return DialogBoxParamA(ReportResources(), templateName, owner, procedure, param);
  }
  return DialogBoxIndirectParamA(ReportResources(), AsTemplate(retyped), owner, procedure, param);
}

HWND CreateReportDialog(const char* templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  const std::vector<uint8_t> retyped = TemplateInDialogFont(templateName);
  if (retyped.empty()) {
    return CreateDialogParamA(ReportResources(), templateName, owner, procedure, param);
  }
  return CreateDialogIndirectParamA(ReportResources(), AsTemplate(retyped), owner, procedure,
                                    param);
}

INT_PTR TDialogWindow::RunModal(const char* templateName, HWND owner) {
  return ReportDialogBox(templateName, owner, &Procedure, reinterpret_cast<LPARAM>(this));
}

HWND TDialogWindow::CreateModeless(const char* templateName, HWND owner) {
  return CreateReportDialog(templateName, owner, &Procedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK TDialogWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TDialogWindow*>(GetWindowLongPtrA(window, DWLP_USER));
  // For WM_INITDIALOG, lParam is the param given at creation, which RunModal and CreateModeless
  // set to the object itself.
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
    // Returning FALSE lets the default dialog processing handle the message.
    return FALSE;
  }
  // Most messages take their answer from DWLP_MSGRESULT with TRUE returned. WM_INITDIALOG and the
  // listed colour messages read the procedure's return value directly, for example the brush
  // handle, so result is returned as it is.
  if (message != WM_INITDIALOG && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORDLG &&
      message != WM_CTLCOLORBTN) {
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
  }
  return result;
}

}  // namespace tessalo
