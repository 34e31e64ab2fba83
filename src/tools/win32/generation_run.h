#pragma once
// The generation run of the first tab: files of one size, named and filled as
// the window's controls say, with progress, Cancel and the elapsed time.

#include <cstdint>

#include "framework/controls/buttons.h"
#include "framework/controls/edits.h"
#include "framework/controls/spin_edit.h"
#include "framework/controls/status_bar.h"

namespace tessalo {

// The controls the run reads, each at the moment the run needs it.
struct TGenerationControls {
  TSpinEdit* numberOfFiles;
  TRadioButton* randomName;
  TEdit* outputFolder;
  TEdit* namePattern;
  TEdit* extension;
  TRadioButton* randomContent;
  TMemo* fillText;
  TCheckBox* unique;
  TCheckBox* verify;  // read the files back once they are written
  TSpinEdit* bufferKB;
  TStatusBar* statusBar;
};

// Writes the files of one run (the caller has entered the busy state and
// cleared the cancel flag), then reads them back when `verify` is checked.
// Input/output errors of the writing pass through as EInOutError.
void RunGeneration(const TGenerationControls& controls, int64_t fileSize);

}  // namespace tessalo
