#pragma once
// The messages and the status line of the free-space wipe.

#include <cstdint>
#include <string>

namespace tessalo {

inline constexpr char kDiskNotReady[] = "Disk not ready!";
inline constexpr char kDiskWriteProtected[] = "Disk is write protected!";
inline constexpr char kCannotWriteToDisk[] = "Cannot write to disk";

// "Pass: 2    -    1536 of 9000.  Speed: 128MB/sec": megabytes counted so far
// in this pass, of the free megabytes before the file, and the speed of the
// buffer setting over the file's ticks. Within one tick no speed is known: "-".
std::string WipeStatusLine(int pass, int64_t writtenMB, int64_t freeBytes, int64_t bufferMB,
                           uint32_t elapsedTicks, char decimalSeparator);

}  // namespace tessalo
