#pragma once
// Reads a file from its start to its end past the platform's file cache where
// the platform allows (FILE_FLAG_NO_BUFFERING: sector-aligned buffer and
// request sizes), so that what comes back is what the drive holds.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/handles.h"

namespace tessalo {

// Page-aligned memory, and pages are aligned to every sector size.
class TAlignedBuffer {
 public:
  explicit TAlignedBuffer(size_t bytes);
  ~TAlignedBuffer();
  TAlignedBuffer(const TAlignedBuffer&) = delete;
  TAlignedBuffer& operator=(const TAlignedBuffer&) = delete;
  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  uint8_t* data_;
  size_t size_;
};

// A buffer for reads of about `bytes` from any drive.
size_t UnbufferedBufferBytes(size_t bytes);

class TUnbufferedReader {
 public:
  // Reads in chunks of about `chunkBytes`, rounded up to whole sectors of the
  // file's drive; `buffer` holds UnbufferedBufferBytes(chunkBytes).
  TUnbufferedReader(const std::string& path, const TAlignedBuffer& buffer, size_t chunkBytes);

  bool Opened() const { return file_.IsValid(); }
  // Reads the next chunk into Data(): the bytes read, 0 at the end of the
  // file, -1 when the read fails.
  int64_t ReadNext();
  const uint8_t* Data() const { return buffer_.Data(); }

 private:
  const TAlignedBuffer& buffer_;
  size_t chunkBytes_;
  UniqueFile file_;
};

// The sector size of the drive that holds `path` (at least 512).
size_t SectorSizeOf(const std::string& path);

}  // namespace tessalo
