/*
 * Declares the main window, with the handlers its stored definition binds by name and one pointer
 * per control. Every control pointer starts as nullptr, and LoadSettings and SaveSettings
 * dereference them, so both may run only once the controls exist. LoadSettings fills the controls
 * from the store, and SaveSettings writes them back from FormDestroy and at the end of a Windows
 * session. Closing the window or ending the session during a run goes through btnCancelClick, so
 * those paths share the Cancel button's handling.
 */
#pragma once
// The main window: five tabs of tools and settings, built from its stored definition.

#include <cstdint>

#include "base/cancel_requested.h"

#include "framework/controls/buttons.h"
#include "framework/controls/edits.h"
#include "framework/controls/image.h"
#include "framework/controls/label.h"
#include "framework/controls/page_control.h"
#include "framework/controls/panels.h"
#include "framework/controls/spin_edit.h"
#include "framework/controls/status_bar.h"
#include "framework/form.h"

namespace tessalo {

// These classes are only declared here, because the form holds nothing but pointers to them.
class TDriveComboBox;
class TVormMemo;
class TFreeDiskSpace;

class TMainForm : public TForm {
  TESSALO_CLASS(TMainForm, TForm)

 public:
  explicit TMainForm(TComponent* owner);

  // Copies the saved settings into the controls, as a user's changes would.
  void LoadSettings();
  // Writes the controls' state to the settings store.
  void SaveSettings();

  // Size of one file from the size field and the unit buttons.
  int64_t FileSizeInBytes();

  // Handlers bound by the stored definition.
  void FormCreate(TObject* sender);
  void FormClose(TObject* sender);
  void FormDestroy(TObject* sender);
  void btnGenerateClick(TObject* sender);
  void btnSpeedMeClick(TObject* sender);
  void drvSpeedChange(TObject* sender);
  void btnWipeClick(TObject* sender);
  void drvWipeChange(TObject* sender);
  void btnCancelClick(TObject* sender);
  void NameGeneratorClick(TObject* sender);
  void ContentFillClick(TObject* sender);
  void mmoFillTextChange(TObject* sender);
  void spnSizeOfFileChange(TObject* sender);
  void btnFloppyClick(TObject* sender);
  void btn10MBClick(TObject* sender);
  void btnCD1Click(TObject* sender);
  void btn700MBClick(TObject* sender);
  void btn1GBClick(TObject* sender);
  void btn2GBClick(TObject* sender);
  void btn4GBClick(TObject* sender);
  void btnDVDClick(TObject* sender);
  void btnSupportClick(TObject* sender);
  void btnMoreClick(TObject* sender);

  // Published controls.
  TPageControl* pagCrtl = nullptr;
  // These are the pages of pagCrtl. The active page is stored by its index as ActivePageIndex, so
  // reordering the pages changes which tab a saved index opens.
  TTabSheet* tabMain = nullptr;
  TTabSheet* tabDiskSpeed = nullptr;
  TTabSheet* tabWipe = nullptr;
  TTabSheet* tabSpace = nullptr;
  TTabSheet* tabSettings = nullptr;
  TPanel* Panel2 = nullptr;
  TButton* btnSupport = nullptr;
  TButton* btnMore = nullptr;
  // The handler of this button is also what FormClose and WM_QUERYENDSESSION call while a run is
  // active.
  TButton* btnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;

  TPanel* pnlNrOfFiles = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label3 = nullptr;
  // The stored default for this field is 50.
  TSpinEdit* spnNumberOfFile = nullptr;
  TCheckBox* chkVerify = nullptr;
  TImage* imgLogo = nullptr;
  TPanel* pnlFileSize = nullptr;
  TLabel* Label1 = nullptr;
  // With no saved values, this field starts at 1024 and radMB is the checked unit.
  TSpinEdit* spnSizeOfFile = nullptr;
  // Each unit radio is saved and restored under its own name, so all four states come back from
  // the store one by one.
  TRadioButton* radB = nullptr;
  TRadioButton* radKB = nullptr;
  TRadioButton* radMB = nullptr;
  TRadioButton* radGB = nullptr;
  TPanel* pnlSeparator = nullptr;
  TLabel* Label7 = nullptr;
  TButton* btnFloppy = nullptr;
  TButton* btnCD1 = nullptr;
  TButton* btn1GB = nullptr;
  TButton* btn4GB = nullptr;
  TButton* btn10MB = nullptr;
  TButton* btn700MB = nullptr;
  TButton* btn2GB = nullptr;
  TButton* btnDVD = nullptr;
  TLabel* lblSize = nullptr;
  TPanel* pnlFileName = nullptr;
  TLabel* Label6 = nullptr;
  TGroupBox* grpFileName = nullptr;
  TRadioButton* radRandomName = nullptr;
  // The field name is also the value name in the settings store, so renaming the field loses the
  // saved state.
  TRadioButton* radPatern = nullptr;
  // When no value is saved yet, this field's first text comes from a probe that creates a file, so
  // the probe runs only then.
  TLabeledEdit* edtOutput = nullptr;
  TPanel* pnlName = nullptr;
  TLabel* Label4 = nullptr;
  TEdit* edtFileName = nullptr;
  TLabel* Label5 = nullptr;
  TEdit* edtFileExt = nullptr;
  TPanel* pnlContent = nullptr;
  TLabel* lblFileContent = nullptr;
  TRadioButton* radRandomContent = nullptr;
  TRadioButton* radFillWithThis = nullptr;
  // This box is restored after the content radios, which make it visible.
  TCheckBox* chkUnique = nullptr;
  TMemo* mmoFillText = nullptr;
  TPanel* pnlBottom = nullptr;
  TButton* btnGenerate = nullptr;

  TPanel* Panel1 = nullptr;
  TLabel* Label12 = nullptr;
  TLabel* lblCheckSpeed = nullptr;
  // The form reader can create this control only after RegisterProgramClasses has registered its
  // class; the same holds for mmoSpeed, drvWipe and FreeDiskSpace.
  TDriveComboBox* drvSpeed = nullptr;
  TLabel* lblFreeSpace2 = nullptr;
  TVormMemo* mmoSpeed = nullptr;
  TButton* btnSpeedMe = nullptr;

  TPanel* pnlExplain = nullptr;
  TLabel* Label10 = nullptr;
  TLabel* Label2 = nullptr;
  TDriveComboBox* drvWipe = nullptr;
  TLabel* lblFreeSpace3 = nullptr;
  TLabel* Label9 = nullptr;
  // The stored default for this field is 3 and for chkBitRot is true.
  TSpinEdit* spnPass = nullptr;
  TCheckBox* chkBitRot = nullptr;
  TCheckBox* chkCluster = nullptr;
  TCheckBox* chkHash = nullptr;
  TButton* btnWipe = nullptr;

  TFreeDiskSpace* FreeDiskSpace = nullptr;

  TGroupBox* grpSpeed1 = nullptr;
  TLabel* lblBufferSize = nullptr;
  // The stored defaults are 10240 for spnBuf1, 256 for spnBuf2 and 64 for spnBufData.
  TSpinEdit* spnBuf1 = nullptr;
  TGroupBox* grpSpeed2 = nullptr;
  TLabel* Label13 = nullptr;
  TSpinEdit* spnBuf2 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TLabel* Label11 = nullptr;
  TSpinEdit* spnBufData = nullptr;
  TLabel* lblInfo = nullptr;
  TImage* imgLogo2 = nullptr;

 protected:
  // The end of the Windows session closes the window as the user would.
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PublishHandlers();
  void BindFields();
  void SetQuickSize(TRadioButton* unit, int value);
};

}  // namespace tessalo
