#pragma once
// The detailed dialog ("FL_Dialog"): the whole report on tabs, in a compact or a detailed
// mode, with the choices to send, attach a screenshot and copy the report.

#include <memory>
#include <vector>

#include "crash/dialogs/dialog_rules.h"
#include "crash/dialogs/faultlog_settings.h"
#include "crash/dialogs/win32/dialog_behaviour.h"
#include "crash/dialogs/win32/dialog_fonts.h"
#include "crash/dialogs/win32/dialog_window.h"
#include "crash/dialogs/win32/faultlog_ini.h"
#include "crash/dialogs/win32/report_page.h"

namespace tessalo {

class TDetailedDialog : private TDialogWindow {
 public:
  // `startDetailed`: reached from the classic dialog's link.
  TDetailedDialog(const TDialogContext& context, const TFaultlogIni& ini, bool startDetailed);
  ~TDetailedDialog() override;

  bool Show(HWND owner, TDialogChoices& choices);

 private:
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  void Initialise();
  void SetTexts();
  void SelectTab(int position);
  void SetMode(bool detailed);
  void SizeCompact();
  void Arrange();
  void SaveCoordinates();
  void Close(bool exitRequested, bool cancelled);
  void OpenSupportLink();
  void PaintOwnFrame(bool active);
  int VisibleCheckCount() const;
  int VisibleButtonCount() const;
  bool ButtonsBelowChecks(int clientWidth) const;
  int BottomAreaHeight(int clientWidth) const;

  const TDialogContext& context_;
  const TCustomizedTexts& texts_;
  const TFaultlogIni& ini_;
  TFaultlogSettings settings_;
  TDialogRules rules_;
  bool ownLook_;
  bool startDetailed_;
  bool detailed_ = false;
  bool active_ = true;
  TDialogBehaviour behaviour_;
  TDialogFonts fonts_;
  TListImages images_;
  std::vector<int> tabs_;
  std::unique_ptr<TReportPage> page_;
  UniqueBitmap errorSign_;
  UniqueBrush ownBackground_;
  HWND supportLink_ = nullptr;
  int checkWidth_ = 0;
  TDialogChoices* choices_ = nullptr;
};

}  // namespace tessalo
