/*
 * Runs the drive speed test: writes one scratch file of the chosen size under the drive's
 * speedtest folder, times the write until the data is flushed and the file closed, then times an
 * unbuffered read of it and logs both speeds. Scope guards in RunSpeedTest hold the busy state,
 * the disabled Speed button, the 1 ms timer period and the final "Done". They undo their work on
 * every return and exception, in reverse order of declaration. Cancel is checked once, between the
 * write and the read.
 */
#include "tools/win32/speed_test.h"

#include <windows.h>

#include <mmsystem.h>

#include <vector>

#include "base/cancel_requested.h"
#include "base/errors.h"
#include "base/win32/busy_state.h"
#include "base/win32/vorm_tpu.h"
#include "drives/free_space_text.h"
#include "drives/win32/drive_combo_box.h"
#include "drives/win32/drive_services.h"
#include "drives/win32/scratch_folder.h"
#include "drives/write_requests.h"
#include "framework/application.h"
#include "tools/speed/speed_texts.h"
#include "tools/win32/read_timer.h"
#include "tools/win32/scratch_file.h"
#include "tools/win32/vorm_memo.h"

namespace tessalo {

namespace {

// The multimedia timer at its finest while a test runs.
class TFineTimer {
 public:
  // A 1 ms period makes timeGetTime fine enough for short writes and reads; each begin is matched
  // by the end in the destructor.
  TFineTimer() { timeBeginPeriod(1); }
  ~TFineTimer() { timeEndPeriod(1); }
  TFineTimer(const TFineTimer&) = delete;
  TFineTimer& operator=(const TFineTimer&) = delete;
};

// The Speed button stays disabled while the test runs.
class TDisabledWhileRunning {
 public:
  explicit TDisabledWhileRunning(TButton* button) : button_(button) { button_->SetEnabled(false); }
  ~TDisabledWhileRunning() { button_->SetEnabled(true); }
  TDisabledWhileRunning(const TDisabledWhileRunning&) = delete;
  TDisabledWhileRunning& operator=(const TDisabledWhileRunning&) = delete;

 private:
  TButton* button_;
};

// Ends every run with "Done", except a cancelled one, which keeps its own text.
class TDoneAtTheEnd {
 public:
  explicit TDoneAtTheEnd(TStatusBar* statusBar) : statusBar_(statusBar) {}
  // The destructor also runs when an EInOutError passes through, so an error leaves "Done" as
  // well.
  ~TDoneAtTheEnd() {
    if (!cancelled_) {
      statusBar_->SetSimpleText("Done");
    }
  }
  TDoneAtTheEnd(const TDoneAtTheEnd&) = delete;
  TDoneAtTheEnd& operator=(const TDoneAtTheEnd&) = delete;
  void Cancelled() { cancelled_ = true; }

 private:
  TStatusBar* statusBar_;
  bool cancelled_ = false;
};

// Walks up to the top-level control and redraws it with all its children at once, so that the
// logged header shows before the write blocks the message loop.
void RepaintNow(TControl* control) {
  TWinControl* top = control->Parent();
  while (top != nullptr && top->Parent() != nullptr) {
    top = top->Parent();
  }
  if (top != nullptr && top->HandleAllocated()) {
    RedrawWindow(top->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

// Milliseconds from the first request until the data is on the drive and the
// file is closed.
uint32_t TimedWrite(const std::string& fileName, const std::vector<uint8_t>& buffer,
                    int64_t totalBytes) {
  UniqueFile file = CreateScratchFile(fileName);
  // The clock starts after the file is created, so creation is not timed; the flush before the
  // close makes the time include the drive, not only the cache.
  DWORD t0 = timeGetTime();
  WriteScratchData(file.Get(), buffer.data(), buffer.size(), totalBytes);
  if (!FlushFileBuffers(file.Get())) {
    throw EInOutError(InOutCodeOf(GetLastError()));
  }
  CloseScratchFile(file);
  DWORD t1 = timeGetTime();
  return t1 - t0;
}

}  // namespace

void RunSpeedTest(const TSpeedTestControls& c) {
  // A start while any tool is busy is ignored, not queued.
  if (TBusyState::Active()) {
    return;
  }
  TBusyState busy(c.cancelButton);
  TDisabledWhileRunning disabled(c.startButton);
  TFineTimer timer;
  // Cleared after the busy state is entered, so a Cancel left over from an earlier run cannot stop
  // this one.
  CancelRequested = false;
  char separator = LocaleSeparators().decimal;
  char letter = c.drive->Drive();
  int64_t freeBytes = DriveFreeBytes(letter);
  c.statusBar->SetSimpleText("Writing...");
  for (const std::string& line :
       SpeedTestHeader(letter, VolumeLabelOf(letter), freeBytes, separator)) {
    c.log->AppendLine(line);
  }
  RepaintNow(c.log);

  // Declared before the scratch folder, so it is destroyed after it; early returns on a failed
  // Prepare or too little space still end with "Done".
  TDoneAtTheEnd done(c.statusBar);
  TScratchFolder scratch(std::string(1, letter) + ":\\speedtest\\");
  if (!scratch.Prepare()) {
    return;
  }
  std::string fileName = scratch.Path() + "SpeedTest.bin";
  // Widened to 64 bits before multiplying, so a large megabyte setting does not overflow.
  int64_t totalBytes = int64_t{c.testSizeMB->ValueInRange()} * kBytesPerMB;
  if (totalBytes > freeBytes) {
    MsgWarning(kNotEnoughSpaceForSpeedTest);
    return;
  }
  // One zero-filled buffer serves the whole write; WriteScratchData repeats it up to totalBytes.
  std::vector<uint8_t> buffer(static_cast<size_t>(BoundedBufferBytes(totalBytes)));
  uint32_t writeMs = TimedWrite(fileName, buffer, totalBytes);
  c.log->AppendLine(WriteSpeedLine(int64_t{c.testSizeMB->ValueInRange()}, writeMs, separator));

  // The only message pump of the run: a Cancel click during the write is seen here, and nothing
  // can interrupt the read.
  Application().ProcessMessages();
  if (CancelRequested) {
    done.Cancelled();
    c.statusBar->SetSimpleText("  CANCELED!");
    return;
  }
  c.statusBar->SetSimpleText("Reading...");
  int64_t fileBytes = FileSizeOf(fileName);
  // A negative size means the written file cannot be measured; the run ends with "Done" and no
  // read line.
  if (fileBytes < 0) {
    return;
  }
  TReadTime read = MeasureReadTime(fileName);
  // Megabytes as long double keep their fraction; a file that could not be opened unbuffered logs
  // the platform's error code instead of a speed.
  c.log->AppendLine(read.opened ? ReadSpeedLine(fileBytes / static_cast<long double>(kBytesPerMB),
                                                read.seconds, separator)
                                : ReadFailedLine(read.openError));
}

}  // namespace tessalo
