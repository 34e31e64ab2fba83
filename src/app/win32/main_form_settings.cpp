// The main window's part of the settings store: the saved values are copied
// into the controls after the window is created and written back when it is
// destroyed. Each value is the state of the control of the same name.

#include "app/win32/first_start_folder.h"
#include "app/win32/main_form.h"
#include "app/win32/registry_store.h"
#include "base/win32/vorm_tpu.h"

namespace tessalo {

namespace {
constexpr char kSection[] = "Plovik";
}

void TMainForm::LoadSettings() {
  pagCrtl->SetActivePageIndex(RegReadInt(kSection, "ActivePageIndex", 0));
  spnNumberOfFile->SetValue(RegReadInt(kSection, "spnNumberOfFile", 50));
  spnSizeOfFile->SetValue(RegReadInt(kSection, "spnSizeOfFile", 1024));
  edtFileName->SetText(RegReadStr(kSection, "edtFileName", "AutoGen"));
  // Probed only when nothing is saved, since the probe creates a file.
  std::string outputDefault =
      RegValueExists(kSection, "edtOutput") ? std::string() : FirstStartOutputFolder(AppFolder());
  edtOutput->SetText(RegReadStr(kSection, "edtOutput", outputDefault));
  edtFileExt->SetText(RegReadStr(kSection, "edtFileExt", "Bin"));
  radB->SetChecked(RegReadBool(kSection, "radB", false));
  radKB->SetChecked(RegReadBool(kSection, "radKB", false));
  radMB->SetChecked(RegReadBool(kSection, "radMB", true));
  radGB->SetChecked(RegReadBool(kSection, "radGB", false));
  radRandomName->SetChecked(RegReadBool(kSection, "radRandomName", true));
  radRandomContent->SetChecked(RegReadBool(kSection, "radRandomContent", true));
  radFillWithThis->SetChecked(RegReadBool(kSection, "radFillWithThis", false));
  radPatern->SetChecked(RegReadBool(kSection, "radPatern", false));
  // After the content radios: their handler has made the box visible by now.
  chkUnique->SetChecked(RegReadBool(kSection, "chkUnique", false));
  spnBuf1->SetValue(RegReadInt(kSection, "spnBuf1", 10240));
  spnBuf2->SetValue(RegReadInt(kSection, "spnBuf2", 256));
  spnBufData->SetValue(RegReadInt(kSection, "spnBufData", 64));
  spnPass->SetValue(RegReadInt(kSection, "spnPass", 3));
  chkBitRot->SetChecked(RegReadBool(kSection, "chkBitRot", true));
  chkVerify->SetChecked(RegReadBool(kSection, "chkVerify", false));
}

void TMainForm::FormDestroy(TObject*) {
  SaveSettings();
}

void TMainForm::SaveSettings() {
  RegWriteInt(kSection, "ActivePageIndex", pagCrtl->ActivePageIndex());
  RegWriteInt(kSection, "spnNumberOfFile", spnNumberOfFile->Value());
  RegWriteInt(kSection, "spnSizeOfFile", spnSizeOfFile->Value());
  RegWriteStr(kSection, "edtFileName", edtFileName->Text());
  RegWriteStr(kSection, "edtOutput", edtOutput->Text());
  RegWriteStr(kSection, "edtFileExt", edtFileExt->Text());
  RegWriteBool(kSection, "radB", radB->Checked());
  RegWriteBool(kSection, "radKB", radKB->Checked());
  RegWriteBool(kSection, "radMB", radMB->Checked());
  RegWriteBool(kSection, "radGB", radGB->Checked());
  RegWriteBool(kSection, "radRandomName", radRandomName->Checked());
  RegWriteBool(kSection, "radRandomContent", radRandomContent->Checked());
  RegWriteBool(kSection, "radFillWithThis", radFillWithThis->Checked());
  RegWriteBool(kSection, "radPatern", radPatern->Checked());
  RegWriteBool(kSection, "chkUnique", chkUnique->Checked());
  RegWriteInt(kSection, "spnBuf1", spnBuf1->Value());
  RegWriteInt(kSection, "spnBuf2", spnBuf2->Value());
  RegWriteInt(kSection, "spnBufData", spnBufData->Value());
  RegWriteInt(kSection, "spnPass", spnPass->Value());
  RegWriteBool(kSection, "chkBitRot", chkBitRot->Checked());
  RegWriteBool(kSection, "chkVerify", chkVerify->Checked());
}

}  // namespace tessalo
