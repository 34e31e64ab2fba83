#pragma once
// The read half of the drive speed test: the whole file read with the
// platform's file cache bypassed.

#include <string>

namespace tessalo {

// Seconds taken to read the whole file unbuffered, in chunks of at most
// 61440 bytes; 0 when the file cannot be opened. Read errors raise EInOutError.
float MeasureReadTime(const std::string& fileName);

}  // namespace tessalo
