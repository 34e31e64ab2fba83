/*
 * Writes the selected drive's free bytes into the label, using the locale's decimal separator, and
 * reads the drive again on every call.
 */
#include "drives/win32/free_space_label.h"

#include "base/win32/vorm_tpu.h"
#include "drives/free_space_text.h"
#include "drives/win32/drive_combo_box.h"
#include "drives/win32/drive_services.h"
#include "framework/controls/label.h"

namespace tessalo {

void ShowFreeSpace(TDriveComboBox* drive, TLabel* label) {
  label->SetCaption(FreeSpaceCaption(DriveFreeBytes(drive->Drive()), LocaleSeparators().decimal));
}

}  // namespace tessalo
