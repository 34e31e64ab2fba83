#pragma once
// The read half of the drive speed test: the whole file read with the
// platform's file cache bypassed.

#include <string>

namespace tessalo {

struct TReadTime {
  bool opened = false;
  unsigned long openError = 0;  // the platform's code when the file could not be opened
  float seconds = 0;
};

// Seconds taken to read the whole file unbuffered, in chunks of at most
// 61440 bytes. A file that cannot be opened so is no measurement: `opened` is
// false. Read errors raise EInOutError.
TReadTime MeasureReadTime(const std::string& fileName);

}  // namespace tessalo
