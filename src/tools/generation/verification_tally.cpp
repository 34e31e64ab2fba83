/*
 * Counts the bytes read back against those written and keeps the first place that differs.
 * ResultText turns these counts into one status line.
 */
#include "tools/generation/verification_tally.h"

#include <cstring>

#include "base/text_routines.h"

namespace tessalo {

namespace {

constexpr long double kBytesPerMB = 1048576.0L;

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Megabytes(int64_t bytes) {
  // Divides by 2^20, so 1,572,864 bytes gives 1.5.
  return Real2Str(static_cast<long double>(bytes) / kBytesPerMB, 1, '.');
}

}  // namespace

void TVerificationTally::Compare(const std::string& path, int64_t offset, const uint8_t* written,
                                 const uint8_t* read, size_t count) {
  totalBytes_ += static_cast<int64_t>(count);
  // Equal chunks, the usual case, skip the byte-by-byte count.
  if (std::memcmp(written, read, count) == 0) {
    intactBytes_ += static_cast<int64_t>(count);
    return;
  }
  // Only the first differing byte of the whole tally is recorded. Later differences only go
  // uncounted as intact.
  for (size_t i = 0; i < count; ++i) {
    if (written[i] == read[i]) {
      ++intactBytes_;
    } else if (!differs_) {
      FirstDifference(path, offset + static_cast<int64_t>(i));
    }
  }
}

void TVerificationTally::Lost(const std::string& path, int64_t offset, int64_t count) {
  // Lost bytes count towards the total but never as intact.
  totalBytes_ += count;
  if (!differs_) {
    FirstDifference(path, offset);
  }
}

void TVerificationTally::FirstDifference(const std::string& path, int64_t offset) {
  differs_ = true;
  firstPath_ = path;
  firstOffset_ = offset;
}

std::string TVerificationTally::ResultText() const {
  if (!differs_) {
    return "Verified: " + std::to_string(files_) + (files_ == 1 ? " file" : " files") +
           ", all bytes correct";
  }
  return "Verify failed: " + FileNameOf(firstPath_) + " differs at byte " +
         std::to_string(firstOffset_) + "; " + Megabytes(intactBytes_) + " of " +
         Megabytes(totalBytes_) + " MB intact";
}

std::string VerifyProgressText(int64_t index, int64_t count, int64_t verified, int64_t size) {
  // Sizes are shown in thousands of bytes, rounded down, so 1,500,999 gives 1500.
  return "Verifying file " + std::to_string(index) + " of " + std::to_string(count) + ": " +
         std::to_string(verified / 1000) + " of " + std::to_string(size / 1000);
}

}  // namespace tessalo
