/*
 * Wipes a drive's free space. After checking the drive and preparing the scratch folder, it draws
 * one random pattern. In each pass it writes numbered scratch files from that pattern until
 * PassComplete reports the space filled, then removes the folder. The status bar shows progress
 * after each file, and Cancel is checked between files.
 */
#include "tools/win32/free_space_wipe.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "base/cancel_requested.h"
#include "base/random_generator.h"
#include "base/win32/busy_state.h"
#include "base/win32/vorm_tpu.h"
#include "drives/win32/drive_combo_box.h"
#include "drives/win32/drive_services.h"
#include "drives/win32/scratch_folder.h"
#include "drives/write_requests.h"
#include "framework/application.h"
#include "tools/win32/scratch_file.h"
#include "tools/wipe/wipe_plan.h"
#include "tools/wipe/wipe_texts.h"

namespace tessalo {

namespace {

struct Pattern {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size;
};

// Drawn once per wipe, no larger than one write request.
Pattern WipePattern(int64_t length) {
  size_t size = static_cast<size_t>(BoundedBufferBytes(length));
  Pattern pattern{std::make_unique_for_overwrite<uint8_t[]>(size), size};
  // The draws come from the shared generator. Its advanced state is stored back, so later draws go
  // on after the pattern.
  uint32_t state = RandomState();
  FillWipePatternInParallel(pattern.bytes.get(), size, state,
                            std::min(std::thread::hardware_concurrency(), 4u));
  SetRandomState(state);
  return pattern;
}

}  // namespace

void RunFreeSpaceWipe(const TWipeControls& c) {
  // A run while any tool is busy is ignored. busy holds the busy state until return.
  if (TBusyState::Active()) {
    return;
  }
  TBusyState busy(c.cancelButton);
  CancelRequested = false;
  char letter = c.drive->Drive();
  if (!DriveAccessible(letter) || !DriveReady(letter)) {
    MsgError(kDiskNotReady);
    return;
  }
  TScratchFolder scratch(std::string(1, letter) + ":\\wp_binary\\");
  if (DriveIsWriteProtected(letter, scratch)) {
    MsgError(kDiskWriteProtected);
    return;
  }
  if (!scratch.Prepare()) {
    MsgError(kCannotWriteToDisk);
    return;
  }

  char separator = LocaleSeparators().decimal;
  int64_t bufferMB = c.bufferMB->ValueInRange();
  // The pattern's length is fixed once; files never take more than it holds.
  int64_t patternLength = NextWipeFileBytes(bufferMB, UserFreeBytes(letter), kNoPatternYet);
  Pattern pattern = WipePattern(patternLength);

  int passes = c.passes->Value();
  // The counter runs across passes, so file names stay distinct through the whole wipe.
  uint64_t counter = 0;
  for (int pass = 1; pass <= passes; ++pass) {
    if (pass > 1 && !scratch.Prepare()) {
      MsgError(kCannotWriteToDisk);
      return;
    }
    int64_t writtenMB = 0;
    for (;;) {
      int64_t freeBytes = UserFreeBytes(letter);
      // Each file's size follows the free space left now and is bounded by the pattern length
      // fixed above.
      int64_t fileBytes = NextWipeFileBytes(bufferMB, freeBytes, patternLength);
      DWORD t0 = GetTickCount();
      ++counter;
      UniqueFile file = CreateScratchFile(scratch.Path() + std::to_string(counter));
      WriteScratchData(file.Get(), pattern.bytes.get(), pattern.size, fileBytes);
      writtenMB += bufferMB;
      // Pumping messages lets the Cancel button set CancelRequested before the next file.
      Application().ProcessMessages();
      if (CancelRequested) {
        file.Reset();
        c.statusBar->SetSimpleText("  CANCELED!");
        return;
      }
      c.statusBar->SetSimpleText(
          WipeStatusLine(pass, writtenMB, freeBytes, bufferMB, GetTickCount() - t0, separator));
      CloseScratchFile(file);
      if (PassComplete(freeBytes)) {
        break;
      }
    }
    scratch.Remove();
  }
  c.statusBar->SetSimpleText("Done");
}

}  // namespace tessalo
