#include "app/win32/program_classes.h"

#include "app/win32/main_form.h"
#include "drives/win32/drive_combo_box.h"
#include "drives/win32/free_disk_space.h"
#include "framework/class_registry.h"
#include "skin/data/win32/skin_data.h"
#include "skin/manager/win32/skin_manager.h"
#include "tools/win32/vorm_memo.h"

namespace tessalo {

void RegisterProgramClasses() {
  ClassRegistry().Register<TDriveComboBox>();
  ClassRegistry().Register<TFreeDiskSpace>();
  ClassRegistry().Register<skin::TSkinData>();
  ClassRegistry().Register<TVormMemo>();
  // Skin components loaded from now on hand their windows to this manager.
  skin::InstallSkinManager();
}

}  // namespace tessalo
