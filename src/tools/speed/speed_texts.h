#pragma once
// The lines the drive speed test writes into its log, and its message.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo {

inline constexpr char kNotEnoughSpaceForSpeedTest[] =
    "Not enough free space to perform the write test";

// The block that opens every run: two empty lines, the drive with its label,
// the free space, the buffer note and one more empty line.
std::vector<std::string> SpeedTestHeader(char driveLetter, const std::string& volumeLabel,
                                         int64_t freeBytes, char decimalSeparator);

// "          Write speed: 123.4MB/sec" for megabytes written in elapsedMs.
// Within one timer tick the figure is given as a lower bound.
std::string WriteSpeedLine(int64_t megabytes, uint32_t elapsedMs, char decimalSeparator);

// "          Read speed: 123.45MB/sec" for megabytes read in seconds.
std::string ReadSpeedLine(long double megabytes, float seconds, char decimalSeparator);

// "          Read speed: failed (File access denied)": the file could not be
// read unbuffered, so nothing was measured.
std::string ReadFailedLine(unsigned long errorCode);

}  // namespace tessalo
