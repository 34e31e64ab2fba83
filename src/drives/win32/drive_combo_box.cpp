#include "drives/win32/drive_combo_box.h"

#include <commctrl.h>

namespace tessalo {

TDriveComboBox::TDriveComboBox(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 145, 22};
  SetTabStop(true);
}

void TDriveComboBox::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddEvent("OnChange", [this](TNotifyEvent e) { OnChange = std::move(e); });
}

void TDriveComboBox::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = WC_COMBOBOXEXA;
  params.style |= CBS_DROPDOWNLIST | WS_VSCROLL;
}

}  // namespace tessalo
