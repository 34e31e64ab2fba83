#pragma once
// The drive selector: a ComboBoxEx32 listing the drives.

#include "framework/control.h"

namespace tessalo {

class TDriveComboBox : public TWinControl {
  TESSALO_CLASS(TDriveComboBox, TWinControl)

 public:
  explicit TDriveComboBox(TComponent* owner);
  TNotifyEvent OnChange;

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
};

}  // namespace tessalo
