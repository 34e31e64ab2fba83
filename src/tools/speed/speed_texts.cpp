/*
 * Formats the speed test's log lines, giving each speed in MB/sec with the caller's decimal
 * separator.
 */
#include "tools/speed/speed_texts.h"

#include <cctype>

#include "base/errors.h"
#include "base/text_routines.h"
#include "drives/free_space_text.h"

namespace tessalo {

namespace {

constexpr char kIndent[] = "          ";
// A run that ends within the timer's tick took less than this.
constexpr long double kOneTickSeconds = 0.001L;

// A zero time is taken as one tick, which gives a lower bound: 5 MB in 0 s is reported as more
// than 5 / 0.001 = 5000 MB/sec.
std::string Speed(long double megabytes, long double seconds, int decimals, char separator) {
  if (seconds <= 0) {
    return "more than " + Real2Str(megabytes / kOneTickSeconds, decimals, separator) + "MB/sec";
  }
  return Real2Str(megabytes / seconds, decimals, separator) + "MB/sec";
}

}  // namespace

std::vector<std::string> SpeedTestHeader(char driveLetter, const std::string& volumeLabel,
                                         int64_t freeBytes, char decimalSeparator) {
  // toupper needs an unsigned char value, because a negative char is undefined behaviour.
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter)));
  return {"",
          "",
          "Drive " + std::string(1, upper) + ":   -   " + volumeLabel,
          "Free space: " + Real2Str(freeBytes / kBytesPerGB, 2, decimalSeparator) + "GB",
          "OS buffer: disabled",
          ""};
}

std::string WriteSpeedLine(int64_t megabytes, uint32_t elapsedMs, char decimalSeparator) {
  // Milliseconds become seconds here, so 500 MB in 4000 ms gives 125 MB/sec, and 0 ms gives the
  // lower bound.
  return std::string(kIndent) +
         "Write speed: " + Speed(megabytes, elapsedMs / 1000.0L, 1, decimalSeparator);
}

std::string ReadSpeedLine(long double megabytes, float seconds, char decimalSeparator) {
  return std::string(kIndent) + "Read speed: " + Speed(megabytes, seconds, 2, decimalSeparator);
}

// The system error code is mapped to the run-time's input/output code, and its text is shown.
std::string ReadFailedLine(unsigned long errorCode) {
  return std::string(kIndent) + "Read speed: failed (" + InOutErrorText(InOutCodeOf(errorCode)) +
         ")";
}

}  // namespace tessalo
