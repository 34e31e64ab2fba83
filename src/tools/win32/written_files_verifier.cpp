/*
 * Reads back each file of a generation run through TUnbufferedReader and compares every chunk with
 * the content TExpectedContent regenerates, recording differences and lost bytes in a
 * TVerificationTally. One aligned read buffer and one expected-content vector serve all files in
 * turn. Messages are pumped before each file and after each chunk so Cancel is seen, and the
 * status bar shows progress per file, then the tally's result or the cancel text.
 */
#include "tools/win32/written_files_verifier.h"

#include <algorithm>
#include <vector>

#include "base/cancel_requested.h"
#include "framework/application.h"
#include "tools/generation/verification_tally.h"
#include "tools/win32/unbuffered_reader.h"

namespace tessalo {

namespace {

class TFileVerification {
 public:
  // The read buffer is sized for the chunk rounded up to the largest sector size, as
  // TUnbufferedReader requires of its buffer.
  TFileVerification(const TWrittenFiles& files, int64_t chunkBytes, TStatusBar* statusBar)
      : files_(files),
        chunkBytes_(static_cast<size_t>(chunkBytes)),
        readBuffer_(UnbufferedBufferBytes(chunkBytes_)),
        statusBar_(statusBar) {}

  // False when Cancel stopped it.
  bool Run() {
    int64_t index = 0;
    for (const TWrittenFile& file : files_.Files()) {
      ++index;
      Application().ProcessMessages();
      if (CancelRequested) {
        return false;
      }
      statusBar_->SetSimpleText(VerifyProgressText(index, Count(), 0, file.TotalSize()));
      if (!VerifyFile(file, index)) {
        return false;
      }
      tally_.FileDone();
    }
    return true;
  }

  const TVerificationTally& Tally() const { return tally_; }

 private:
  int64_t Count() const { return static_cast<int64_t>(files_.Count()); }

  bool VerifyFile(const TWrittenFile& file, int64_t index) {
    int64_t total = file.TotalSize();
    TUnbufferedReader reader(file.path, readBuffer_, chunkBytes_);
    if (!reader.Opened()) {
      // A file that cannot be opened counts as wholly lost, and verification continues with the
      // next one.
      tally_.Lost(file.path, 0, total);
      return true;
    }
    TExpectedContent expected(file);
    int64_t offset = 0;
    for (;;) {
      int64_t read = reader.ReadNext();
      if (read <= 0) {
        break;
      }
      // Only bytes that were written are compared: with total 100000, offset 61440 and a
      // 65536-byte read, 38560 bytes are compared.
      size_t compared = static_cast<size_t>(std::min(read, total - offset));
      // Reads come in whole sectors, which may be more than was asked for.
      if (expected_.size() < compared) {
        expected_.resize(compared);
      }
      // The expected content advances by exactly the compared bytes, keeping it in step with
      // offset.
      expected.Next(expected_.data(), compared);
      tally_.Compare(file.path, offset, expected_.data(), reader.Data(), compared);
      offset += static_cast<int64_t>(compared);
      if (read > static_cast<int64_t>(compared)) {
        tally_.Lost(file.path, total, 0);  // more bytes than were written
        break;
      }
      Application().ProcessMessages();
      if (CancelRequested) {
        return false;
      }
      statusBar_->SetSimpleText(VerifyProgressText(index, Count(), offset, total));
    }
    // A file cut short, or a read that failed, lost the rest.
    if (offset < total) {
      tally_.Lost(file.path, offset, total - offset);
    }
    return true;
  }

  const TWrittenFiles& files_;
  size_t chunkBytes_;
  TAlignedBuffer readBuffer_;
  std::vector<uint8_t> expected_;  // what was written, as long as the last read
  TStatusBar* statusBar_;
  TVerificationTally tally_;
};

}  // namespace

TVerifyOutcome VerifyWrittenFiles(const TWrittenFiles& files, int64_t chunkBytes,
                                  TStatusBar* statusBar) {
  TFileVerification verification(files, chunkBytes, statusBar);
  // A cancelled run reports no tally result.
  if (!verification.Run()) {
    statusBar->SetSimpleText("  CANCELED!");
    return TVerifyOutcome::Canceled;
  }
  statusBar->SetSimpleText(verification.Tally().ResultText());
  return verification.Tally().AllCorrect() ? TVerifyOutcome::AllCorrect : TVerifyOutcome::Differs;
}

}  // namespace tessalo
