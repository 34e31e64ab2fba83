/*
 * Turns platform error codes into the code and message that an EInOutError carries.
 */
#include "base/errors.h"

namespace tessalo {

std::string InOutErrorText(unsigned long errorCode) {
  switch (errorCode) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(errorCode);
  }
}

// Platform codes 39 and 112 both become 101 and therefore read "Disk full". Every other code
// passes through unchanged, and codes without their own text in InOutErrorText read "I/O error N".
unsigned long InOutCodeOf(unsigned long platformError) {
  constexpr unsigned long kHandleDiskFull = 39;
  constexpr unsigned long kDiskFull = 112;
  return platformError == kHandleDiskFull || platformError == kDiskFull ? 101 : platformError;
}

EInOutError::EInOutError(unsigned long errorCode)
    : std::runtime_error(InOutErrorText(errorCode)), errorCode_(errorCode) {}

}  // namespace tessalo
