#pragma once
// The free-space wipe: pass after pass, fills the free space of a drive with
// scratch files of a random pattern and removes them again.

#include "framework/controls/buttons.h"
#include "framework/controls/spin_edit.h"
#include "framework/controls/status_bar.h"

namespace tessalo {

class TDriveComboBox;

// The controls the wipe reads and writes.
struct TWipeControls {
  TDriveComboBox* drive;
  TSpinEdit* passes;
  TSpinEdit* bufferMB;
  TStatusBar* statusBar;
  TButton* cancelButton;
};

// Runs one wipe. Ignored while another tool runs. Input/output errors pass
// through as EInOutError after the scratch folder has been removed.
void RunFreeSpaceWipe(const TWipeControls& controls);

}  // namespace tessalo
