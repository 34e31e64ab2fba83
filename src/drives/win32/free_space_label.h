#pragma once
// The free-space label beside a drive selector.

namespace tessalo {

class TDriveComboBox;
class TLabel;

// Sets the label to "<n.nn>GB free" for the selector's drive (0 when not ready).
void ShowFreeSpace(TDriveComboBox* drive, TLabel* label);

}  // namespace tessalo
