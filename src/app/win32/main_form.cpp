/*
 * Builds the main window from its definition resource and handles its events. The constructor
 * first publishes each handler under the name the definition uses, then loads the definition, then
 * looks up every control by name into the form's fields. Only then does it create the handle and
 * run OnCreate, so handlers and fields exist before any event can fire. The three tool buttons
 * share one pattern: do nothing while a busy state is active, disable the other tools for the run,
 * then pass the controls the tool needs to its runner.
 */
#include "app/win32/main_form.h"

#include "app/web_addresses.h"
#include "app/win32/other_tools_disabled.h"
#include "base/win32/busy_state.h"
#include "base/win32/vorm_tpu.h"
#include "drives/win32/drive_combo_box.h"
#include "drives/win32/free_disk_space.h"
#include "drives/win32/free_space_label.h"
#include "framework/application.h"
#include "tools/win32/free_space_wipe.h"
#include "tools/win32/generation_run.h"
#include "tools/win32/speed_test.h"
#include "tools/win32/vorm_memo.h"

namespace tessalo {

namespace {
// The longest text the fill memo keeps; mmoFillTextChange cuts anything longer.
constexpr int kMaxFillTextLength = 1024;
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
  PublishHandlers();
  LoadDefinitionResource("TMAINFORM");
  BindFields();
  CreateHandle();
  if (OnCreate) {
    OnCreate(this);
  }
}

void TMainForm::PublishHandlers() {
  // Wraps each member function in a closure that captures this, so the definition can name a
  // handler without knowing the form type.
  auto bind = [this](const char* name, void (TMainForm::*handler)(TObject*)) {
    Publish(name, [this, handler](TObject* sender) { (this->*handler)(sender); });
  };
  bind("FormCreate", &TMainForm::FormCreate);
  bind("FormClose", &TMainForm::FormClose);
  bind("FormDestroy", &TMainForm::FormDestroy);
  bind("btnGenerateClick", &TMainForm::btnGenerateClick);
  bind("btnSpeedMeClick", &TMainForm::btnSpeedMeClick);
  bind("drvSpeedChange", &TMainForm::drvSpeedChange);
  bind("btnWipeClick", &TMainForm::btnWipeClick);
  bind("drvWipeChange", &TMainForm::drvWipeChange);
  bind("btnCancelClick", &TMainForm::btnCancelClick);
  bind("NameGeneratorClick", &TMainForm::NameGeneratorClick);
  bind("ContentFillClick", &TMainForm::ContentFillClick);
  bind("mmoFillTextChange", &TMainForm::mmoFillTextChange);
  bind("spnSizeOfFileChange", &TMainForm::spnSizeOfFileChange);
  bind("btnFloppyClick", &TMainForm::btnFloppyClick);
  bind("btn10MBClick", &TMainForm::btn10MBClick);
  bind("btnCD1Click", &TMainForm::btnCD1Click);
  bind("btn700MBClick", &TMainForm::btn700MBClick);
  bind("btn1GBClick", &TMainForm::btn1GBClick);
  bind("btn2GBClick", &TMainForm::btn2GBClick);
  bind("btn4GBClick", &TMainForm::btn4GBClick);
  bind("btnDVDClick", &TMainForm::btnDVDClick);
  bind("btnSupportClick", &TMainForm::btnSupportClick);
  bind("btnMoreClick", &TMainForm::btnMoreClick);
}

// Each name must match a component of the TMAINFORM definition. This runs after
// LoadDefinitionResource, when those components exist.
void TMainForm::BindFields() {
  pagCrtl = Find<TPageControl>("pagCrtl");
  tabMain = Find<TTabSheet>("tabMain");
  tabDiskSpeed = Find<TTabSheet>("tabDiskSpeed");
  tabWipe = Find<TTabSheet>("tabWipe");
  tabSpace = Find<TTabSheet>("tabSpace");
  tabSettings = Find<TTabSheet>("tabSettings");
  Panel2 = Find<TPanel>("Panel2");
  btnSupport = Find<TButton>("btnSupport");
  btnMore = Find<TButton>("btnMore");
  btnCancel = Find<TButton>("btnCancel");
  StatusBar = Find<TStatusBar>("StatusBar");

  pnlNrOfFiles = Find<TPanel>("pnlNrOfFiles");
  Label8 = Find<TLabel>("Label8");
  Label3 = Find<TLabel>("Label3");
  spnNumberOfFile = Find<TSpinEdit>("spnNumberOfFile");
  chkVerify = Find<TCheckBox>("chkVerify");
  imgLogo = Find<TImage>("imgLogo");
  pnlFileSize = Find<TPanel>("pnlFileSize");
  Label1 = Find<TLabel>("Label1");
  spnSizeOfFile = Find<TSpinEdit>("spnSizeOfFile");
  radB = Find<TRadioButton>("radB");
  radKB = Find<TRadioButton>("radKB");
  radMB = Find<TRadioButton>("radMB");
  radGB = Find<TRadioButton>("radGB");
  pnlSeparator = Find<TPanel>("pnlSeparator");
  Label7 = Find<TLabel>("Label7");
  btnFloppy = Find<TButton>("btnFloppy");
  btnCD1 = Find<TButton>("btnCD1");
  btn1GB = Find<TButton>("btn1GB");
  btn4GB = Find<TButton>("btn4GB");
  btn10MB = Find<TButton>("btn10MB");
  btn700MB = Find<TButton>("btn700MB");
  btn2GB = Find<TButton>("btn2GB");
  btnDVD = Find<TButton>("btnDVD");
  lblSize = Find<TLabel>("lblSize");
  pnlFileName = Find<TPanel>("pnlFileName");
  Label6 = Find<TLabel>("Label6");
  grpFileName = Find<TGroupBox>("grpFileName");
  radRandomName = Find<TRadioButton>("radRandomName");
  radPatern = Find<TRadioButton>("radPatern");
  edtOutput = Find<TLabeledEdit>("edtOutput");
  pnlName = Find<TPanel>("pnlName");
  Label4 = Find<TLabel>("Label4");
  edtFileName = Find<TEdit>("edtFileName");
  Label5 = Find<TLabel>("Label5");
  edtFileExt = Find<TEdit>("edtFileExt");
  pnlContent = Find<TPanel>("pnlContent");
  lblFileContent = Find<TLabel>("lblFileContent");
  radRandomContent = Find<TRadioButton>("radRandomContent");
  radFillWithThis = Find<TRadioButton>("radFillWithThis");
  chkUnique = Find<TCheckBox>("chkUnique");
  mmoFillText = Find<TMemo>("mmoFillText");
  pnlBottom = Find<TPanel>("pnlBottom");
  btnGenerate = Find<TButton>("btnGenerate");

  Panel1 = Find<TPanel>("Panel1");
  Label12 = Find<TLabel>("Label12");
  lblCheckSpeed = Find<TLabel>("lblCheckSpeed");
  drvSpeed = Find<TDriveComboBox>("drvSpeed");
  lblFreeSpace2 = Find<TLabel>("lblFreeSpace2");
  mmoSpeed = Find<TVormMemo>("mmoSpeed");
  btnSpeedMe = Find<TButton>("btnSpeedMe");

  pnlExplain = Find<TPanel>("pnlExplain");
  Label10 = Find<TLabel>("Label10");
  Label2 = Find<TLabel>("Label2");
  drvWipe = Find<TDriveComboBox>("drvWipe");
  lblFreeSpace3 = Find<TLabel>("lblFreeSpace3");
  Label9 = Find<TLabel>("Label9");
  spnPass = Find<TSpinEdit>("spnPass");
  chkBitRot = Find<TCheckBox>("chkBitRot");
  chkCluster = Find<TCheckBox>("chkCluster");
  chkHash = Find<TCheckBox>("chkHash");
  btnWipe = Find<TButton>("btnWipe");

  FreeDiskSpace = Find<TFreeDiskSpace>("FreeDiskSpace");

  grpSpeed1 = Find<TGroupBox>("grpSpeed1");
  lblBufferSize = Find<TLabel>("lblBufferSize");
  spnBuf1 = Find<TSpinEdit>("spnBuf1");
  grpSpeed2 = Find<TGroupBox>("grpSpeed2");
  Label13 = Find<TLabel>("Label13");
  spnBuf2 = Find<TSpinEdit>("spnBuf2");
  GroupBox1 = Find<TGroupBox>("GroupBox1");
  Label11 = Find<TLabel>("Label11");
  spnBufData = Find<TSpinEdit>("spnBufData");
  lblInfo = Find<TLabel>("lblInfo");
  imgLogo2 = Find<TImage>("imgLogo2");
}

void TMainForm::FormCreate(TObject*) {
  // Runs from the constructor's OnCreate call, after every field is bound.
  tessalo::SetDoubleBuffered(this, true);
  SeedRandom();
  pagCrtl->SetAlign(TAlign::alClient);
  // Called directly so the size label shows its first value.
  spnSizeOfFileChange(this);
  // The selectors start on a drive without firing their change event.
  drvSpeedChange(this);
  drvWipeChange(this);
}

// Multiplies the spin value by the checked unit; for example, 5 with MB checked gives 5 * 1048576
// = 5242880 bytes. With no unit checked it reports the error and returns 1.
int64_t TMainForm::FileSizeInBytes() {
  int64_t value = spnSizeOfFile->Value();
  if (radB->Checked()) {
    return value;
  }
  if (radKB->Checked()) {
    return value * 1024;
  }
  if (radMB->Checked()) {
    return value * 1048576;
  }
  if (radGB->Checked()) {
    return value * 1073741824;
  }
  MsgError("File size not defined!");
  return 1;
}

void TMainForm::btnGenerateClick(TObject*) {
  if (TBusyState::Active()) {
    return;
  }
  // Both guards are locals, so they end on every return from this handler, the early one below
  // included.
  TOtherToolsDisabled others({btnGenerate, btnSpeedMe, btnWipe}, btnGenerate);
  TBusyState busy(btnCancel);
  // The size is read before the fill check, so a missing unit is reported even when the fill text
  // is empty.
  int64_t size = FileSizeInBytes();
  if (radFillWithThis->Checked() && mmoFillText->Text().empty()) {
    ShowMsg("Error! You must insert at least a character in the \"Fill with content box\"!");
    return;
  }
  // Cleared before the run so that a Cancel from an earlier run cannot stop this one;
  // btnCancelClick sets it.
  CancelRequested = false;
  StatusBar->SetSimpleText("Creating files. Please be patient...");
  RunGeneration({spnNumberOfFile, radRandomName, edtOutput, edtFileName, edtFileExt,
                 radRandomContent, mmoFillText, chkUnique, chkVerify, spnBuf1, StatusBar},
                size);
}

// Only sets the flag and the status text; this handler stops nothing by itself.
void TMainForm::btnCancelClick(TObject*) {
  CancelRequested = true;
  StatusBar->SetSimpleText("Canceling...");
}

void TMainForm::NameGeneratorClick(TObject*) {
  // The name and extension fields are shown only when pattern naming is chosen.
  pnlName->SetVisible(radPatern->Checked());
}

void TMainForm::ContentFillClick(TObject*) {
  bool fillWithText = radFillWithThis->Checked();
  mmoFillText->SetEnabled(fillWithText);
  chkUnique->SetVisible(fillWithText);
  // Unchecking as well as hiding keeps a hidden unique option from staying on.
  if (!fillWithText) {
    chkUnique->SetChecked(false);
  }
}

void TMainForm::mmoFillTextChange(TObject*) {
  std::string text = mmoFillText->Text();
  // Compares the length in bytes; a longer text is cut to its first 1024 and the user is told.
  if (text.size() > kMaxFillTextLength) {
    ShowMsg("Maximum 1024 characters!");
    mmoFillText->SetText(text.substr(0, kMaxFillTextLength));
  }
}

void TMainForm::spnSizeOfFileChange(TObject*) {
  int64_t size = FileSizeInBytes();
  // The product is taken in unsigned 64-bit arithmetic, where an out-of-range result wraps instead
  // of being undefined. For example, 4096 MB times 3 files is 12884901888 bytes.
  int64_t total = static_cast<int64_t>(static_cast<uint64_t>(size) *
                                       static_cast<uint64_t>(int64_t{spnNumberOfFile->Value()}));
  lblSize->SetCaption("File size: " + FormatFileSize(size) +
                      " / Total size: " + FormatFileSize(total));
}

// Each quick size below is a unit and a count; for example, btnDVDClick gives 4812 MB, which is
// 4812 * 1048576 bytes.
void TMainForm::SetQuickSize(TRadioButton* unit, int value) {
  unit->SetChecked(true);
  spnSizeOfFile->SetValue(value);
}

void TMainForm::btnFloppyClick(TObject*) {
  // 1433 KB, which is 1433 * 1024 = 1467392 bytes.
  SetQuickSize(radKB, 1433);
}
void TMainForm::btn10MBClick(TObject*) {
  SetQuickSize(radMB, 10);
}
void TMainForm::btnCD1Click(TObject*) {
  SetQuickSize(radMB, 650);
}
void TMainForm::btn700MBClick(TObject*) {
  SetQuickSize(radMB, 700);
}
void TMainForm::btn1GBClick(TObject*) {
  // The gigabyte buttons use MB counts: 1024, 2048 and 4096.
  SetQuickSize(radMB, 1024);
}
void TMainForm::btn2GBClick(TObject*) {
  SetQuickSize(radMB, 2048);
}
void TMainForm::btn4GBClick(TObject*) {
  SetQuickSize(radMB, 4096);
}
void TMainForm::btnDVDClick(TObject*) {
  SetQuickSize(radMB, 4812);
}

void TMainForm::btnSupportClick(TObject*) {
  OpenUrl(kSupportForumAddress);
}
void TMainForm::btnMoreClick(TObject*) {
  OpenUrl(kHomePageAddress);
}

// The tools and the settings store are wired in by their own units.
void TMainForm::btnSpeedMeClick(TObject*) {
  // Does nothing while TBusyState::Active() is true, as in the other tool handlers.
  if (TBusyState::Active()) {
    return;
  }
  TOtherToolsDisabled others({btnGenerate, btnSpeedMe, btnWipe}, btnSpeedMe);
  RunSpeedTest({drvSpeed, spnBuf2, mmoSpeed, StatusBar, btnCancel, btnSpeedMe});
}
void TMainForm::drvSpeedChange(TObject*) {
  // Refreshes the free-space label for the drive now selected; FormCreate also calls it once.
  ShowFreeSpace(drvSpeed, lblFreeSpace2);
}
void TMainForm::btnWipeClick(TObject*) {
  if (TBusyState::Active()) {
    return;
  }
  TOtherToolsDisabled others({btnGenerate, btnSpeedMe, btnWipe}, btnWipe);
  // Unlike the speed test, the wipe is given no button of its own besides Cancel.
  RunFreeSpaceWipe({drvWipe, spnPass, spnBufData, StatusBar, btnCancel});
}
void TMainForm::drvWipeChange(TObject*) {
  // Same as drvSpeedChange, for the wipe page's drive and label.
  ShowFreeSpace(drvWipe, lblFreeSpace3);
}

}  // namespace tessalo
