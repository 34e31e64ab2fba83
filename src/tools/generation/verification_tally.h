#pragma once
// What reading the written files back has found: how many files and bytes were
// checked, how many bytes came back intact, and the first place that differs.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessalo {

class TVerificationTally {
 public:
  // Compares `count` bytes read back at `offset` of the file with those written.
  void Compare(const std::string& path, int64_t offset, const uint8_t* written, const uint8_t* read,
               size_t count);
  // Bytes that could not be read back (a file gone, cut short or unreadable)
  // differ from `offset` on; `count` may be 0 (a file grown longer).
  void Lost(const std::string& path, int64_t offset, int64_t count);
  void FileDone() { ++files_; }

  bool AllCorrect() const { return !differs_; }
  int64_t IntactBytes() const { return intactBytes_; }
  // "Verified: 50 files, all bytes correct", or the first difference.
  std::string ResultText() const;

 private:
  void FirstDifference(const std::string& path, int64_t offset);

  int64_t files_ = 0;
  int64_t totalBytes_ = 0;
  int64_t intactBytes_ = 0;
  bool differs_ = false;
  std::string firstPath_;
  int64_t firstOffset_ = 0;
};

// The status line while file `index` of `count` is read back.
std::string VerifyProgressText(int64_t index, int64_t count, int64_t verified, int64_t size);

}  // namespace tessalo
