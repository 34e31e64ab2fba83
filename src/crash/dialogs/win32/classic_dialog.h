#pragma once
// The classic dialog ("FL_MS_Dialog"): it asks whether to send an error report.

#include "crash/dialogs/dialog_rules.h"
#include "crash/dialogs/win32/dialog_behaviour.h"
#include "crash/dialogs/win32/dialog_fonts.h"
#include "crash/dialogs/win32/dialog_window.h"
#include "crash/dialogs/win32/faultlog_ini.h"
#include "crash/dialogs/win32/report_dialogs.h"

namespace tessalo {

class TClassicDialog : private TDialogWindow {
 public:
  TClassicDialog(const TDialogContext& context, const TFaultlogIni& settings);

  // False when the dialog could not be created.
  bool Show(HWND owner, TDialogChoices& choices);

 private:
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  void Initialise();
  void LayOut();
  void Paint();
  // Every way out passes here; false keeps the dialog open (an invalid address).
  bool TryClose(bool send, bool cancelled, bool byUser);
  void CustomButtonClick();
  int TextHeightInUnits(const std::string& text, HFONT font, int widthInUnits);
  int TextWidthInUnits(const std::string& text, HFONT font);
  RECT ToPixels(int x, int y, int width, int height);

  const TDialogContext& context_;
  const TCustomizedTexts& texts_;
  const TFaultlogIni& settings_;
  TDialogRules rules_;
  TDialogBehaviour behaviour_;
  TDialogFonts fonts_;
  UniqueBitmap errorSign_;
  UniqueBrush white_;
  RECT band_{};
  RECT sign_{};
  TDialogChoices* choices_ = nullptr;
};

}  // namespace tessalo
