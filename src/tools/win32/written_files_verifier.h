#pragma once
// Reads the files a generation run wrote back from the drive and compares them
// with what was written, so that a drive that silently loses data (a fake
// capacity, failing media) is caught.

#include <cstdint>

#include "framework/controls/status_bar.h"
#include "tools/generation/written_files.h"

namespace tessalo {

enum class TVerifyOutcome { AllCorrect, Differs, Canceled };

// Reads in chunks of `chunkBytes`, pumps the window's messages after each one
// and stops when CancelRequested is set ("  CANCELED!"). The status bar shows
// the progress and then the result.
TVerifyOutcome VerifyWrittenFiles(const TWrittenFiles& files, int64_t chunkBytes,
                                  TStatusBar* statusBar);

}  // namespace tessalo
