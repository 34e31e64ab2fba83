#pragma once
// The drive speed test: one scratch file written in a single request through
// the cached path, read back unbuffered, both speeds logged.

#include "framework/controls/buttons.h"
#include "framework/controls/spin_edit.h"
#include "framework/controls/status_bar.h"

namespace tessalo {

class TDriveComboBox;
class TVormMemo;

// The controls the test reads and writes.
struct TSpeedTestControls {
  TDriveComboBox* drive;
  TSpinEdit* testSizeMB;
  TVormMemo* log;
  TStatusBar* statusBar;
  TButton* cancelButton;
  TButton* startButton;
};

// Runs one test. Ignored while another tool runs. Input/output errors pass
// through as EInOutError after the scratch folder has been removed.
void RunSpeedTest(const TSpeedTestControls& controls);

}  // namespace tessalo
